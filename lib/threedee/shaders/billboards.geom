#version 150

// Draws every point as a filled octagon BB_SIZE pixels across, whatever the zoom.
layout(points) in;
layout(triangle_strip, max_vertices = 18) out;

uniform mat4 modelViewProjection;
uniform vec2 BB_SIZE;
uniform vec2 WIN_SCALE;

out vec2 UV;

void main()
{
    vec4 centre = gl_in[0].gl_Position;
    centre /= centre.w;
    vec2 size = BB_SIZE / WIN_SCALE;
    const float pi = 3.14159;
    for (int i = 0; i <= 8; ++i) {
        float angle = float(i) * pi / 4.0;
        vec2 direction = vec2(cos(angle), sin(angle));
        gl_Position = vec4(centre.xy + direction * size * 0.01, centre.z, 1.0);
        EmitVertex();
        gl_Position = vec4(centre.xy + direction * size, centre.z, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
