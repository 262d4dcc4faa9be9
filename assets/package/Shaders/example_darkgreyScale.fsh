// Greyed drawing for what cannot be afforded: the texel's luminance, darkened, alpha kept.
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    vec4 texel = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114)) * 0.6;
    gl_FragColor = vec4(grey, grey, grey, texel.a);
}
