precision mediump float;
uniform sampler2D CC_Texture0;
uniform vec4 u_tint;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_tint;
}
