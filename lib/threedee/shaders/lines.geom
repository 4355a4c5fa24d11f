#version 150

// Widens a segment to THICKNESS pixels in screen space, with mitred joins to its neighbours.
layout(lines_adjacency) in;
layout(triangle_strip, max_vertices = 7) out;

uniform float THICKNESS;
uniform float MITER_LIMIT;
uniform vec2 WIN_SCALE;
uniform mat4 modelViewProjection;
uniform vec3 camNearPlanePoint;
uniform vec3 camNearPlaneNormal;

in VertexData {
    vec3 worldPosition;
} VertexIn[4];

out VertexData {
    vec2 mTexCoord;
} VertexOut;

int outcode(vec4 p)
{
    int code = 0;
    if (p.w + p.x < 0.0) code |= 1;
    if (p.w - p.x < 0.0) code |= 2;
    if (p.w + p.y < 0.0) code |= 4;
    if (p.w - p.y < 0.0) code |= 8;
    if (p.w + p.z < 0.0) code |= 16;
    if (p.w - p.z < 0.0) code |= 32;
    return code;
}

vec2 toScreen(vec4 p)
{
    return p.xy / p.w * WIN_SCALE;
}

vec4 toClip(vec2 screen, float depth)
{
    return vec4(screen / WIN_SCALE, depth, 1.0);
}

void main()
{
    vec4 p0 = gl_in[0].gl_Position;
    vec4 p1 = gl_in[1].gl_Position;
    vec4 p2 = gl_in[2].gl_Position;
    vec4 p3 = gl_in[3].gl_Position;

    int code1 = outcode(p1);
    int code2 = outcode(p2);
    if ((code1 & code2) != 0)
        return;

    // An end behind the near plane is moved onto it.
    if ((code1 & 16) != 0) {
        float u = (-p1.z - p1.w) / ((p2.z - p1.z) + (p2.w - p1.w));
        p1 = p1 + (p2 - p1) * u;
        p0 = p1;
    }
    if ((code2 & 16) != 0) {
        float u = (-p2.z - p2.w) / ((p1.z - p2.z) + (p1.w - p2.w));
        p2 = p2 + (p1 - p2) * u;
        p3 = p2;
    }

    vec2 s0 = toScreen(p0);
    vec2 s1 = toScreen(p1);
    vec2 s2 = toScreen(p2);
    vec2 s3 = toScreen(p3);
    float depth1 = p1.z / p1.w;
    float depth2 = p2.z / p2.w;

    vec2 dCur = normalize(s2 - s1);
    vec2 dPrev = (s0 == s1) ? dCur : normalize(s1 - s0);
    vec2 dNext = (s3 == s2) ? dCur : normalize(s3 - s2);
    vec2 nPrev = vec2(-dPrev.y, dPrev.x);
    vec2 nCur = vec2(-dCur.y, dCur.x);
    vec2 nNext = vec2(-dNext.y, dNext.x);

    vec2 miterStart = normalize(nPrev + nCur);
    vec2 miterEnd = normalize(nCur + nNext);
    float lengthStart = THICKNESS / dot(miterStart, nCur);
    float lengthEnd = THICKNESS / dot(miterEnd, nCur);

    if (dot(dPrev, dCur) < -MITER_LIMIT) {
        miterStart = nCur;
        lengthStart = THICKNESS;
        if (dot(dPrev, nCur) > 0.0) {
            VertexOut.mTexCoord = vec2(0.0, 0.0);
            gl_Position = toClip(s1 + THICKNESS * nCur, depth1);
            EmitVertex();
            gl_Position = toClip(s1 + THICKNESS * nPrev, depth1);
            EmitVertex();
            gl_Position = toClip(s1, depth1);
            EmitVertex();
        } else {
            VertexOut.mTexCoord = vec2(0.0, 0.0);
            gl_Position = toClip(s1 - THICKNESS * nPrev, depth1);
            EmitVertex();
            gl_Position = toClip(s1 - THICKNESS * nCur, depth1);
            EmitVertex();
            gl_Position = toClip(s1, depth1);
            EmitVertex();
        }
        EndPrimitive();
    }
    if (dot(dCur, dNext) < -MITER_LIMIT) {
        miterEnd = nCur;
        lengthEnd = THICKNESS;
    }

    VertexOut.mTexCoord = vec2(0.0, 0.0);
    gl_Position = toClip(s1 + miterStart * lengthStart, depth1);
    EmitVertex();
    VertexOut.mTexCoord = vec2(0.0, 1.0);
    gl_Position = toClip(s1 - miterStart * lengthStart, depth1);
    EmitVertex();
    VertexOut.mTexCoord = vec2(0.0, 0.0);
    gl_Position = toClip(s2 + miterEnd * lengthEnd, depth2);
    EmitVertex();
    VertexOut.mTexCoord = vec2(0.0, 1.0);
    gl_Position = toClip(s2 - miterEnd * lengthEnd, depth2);
    EmitVertex();
    EndPrimitive();
}
