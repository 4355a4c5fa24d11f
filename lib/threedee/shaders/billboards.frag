#version 150

uniform sampler2D tex0;
uniform vec4 diffuseColor;

in vec2 UV;

out vec4 color;

void main()
{
    color = diffuseColor;
}
