#version 150

uniform vec4 lineColor;

in VertexData {
    vec2 mTexCoord;
} VertexIn;

out vec4 oColor;

void main()
{
    oColor = lineColor;
}
