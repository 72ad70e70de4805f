/*
 * Builds the backend's two GL programs from one pair of shader sources. makeShaderProgram picks a
 * version header and an optional TEXTURED define, compiles both stages through compile, then links
 * them. A failure at any stage releases the objects made so far, puts a one-line message in
 * `error` and returns 0, which GL never uses as a program name.
 */
#include "gfx/shader_program.h"

#include <vector>

namespace gfx {

namespace {

// Positions arrive in clip space, already transformed on the CPU, so no matrix uniform is needed.
const char* const kVertexSource = R"(
in vec4 position;
in vec4 colour;
in vec2 texCoord;
out vec4 fragmentColour;
out vec2 fragmentTexCoord;
void main() {
  fragmentColour = colour;
  fragmentTexCoord = texCoord;
  gl_Position = position;
}
)";

const char* const kFragmentSource = R"(
in vec4 fragmentColour;
in vec2 fragmentTexCoord;
out vec4 outColour;
#ifdef TEXTURED
uniform sampler2D image;
void main() { outColour = fragmentColour * texture(image, fragmentTexCoord); }
#else
void main() { outColour = fragmentColour; }
#endif
)";

// The driver's log with line breaks turned into spaces, for a one-line error.
std::string oneLine(std::vector<char> log) {
  // Copying stops at the first NUL, which drops the buffer's padding.
  std::string text(log.data());
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

GLuint compile(const GlFunctions& gl, GLenum stage, const char* header, const char* defines, const char* body,
               std::string& error) {
  const GLuint shader = gl.CreateShader(stage);
  // GL joins the parts in order: #version must come first, and the define must precede the #ifdef
  // that tests it. The null lengths mean NUL-terminated strings.
  const char* parts[] = {header, defines, body};
  gl.ShaderSource(shader, 3, parts, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The extra zero byte keeps the text terminated even when the reported length is 0.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  gl.GetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string("the ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader does not compile: " + oneLine(log);
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

GLuint makeShaderProgram(const GlFunctions& gl, bool es, bool textured, std::string& error) {
  // One source for both: only the version line and, for ES, the default
  // float precision of the fragment stage differ.
  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const char* defines = textured ? "#define TEXTURED 1\n" : "";
  const GLuint vertex = compile(gl, GL_VERTEX_SHADER, header, "", kVertexSource, error);
  if (!vertex) return 0;
  const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, header, defines, kFragmentSource, error);
  if (!fragment) {
    gl.DeleteShader(vertex);
    return 0;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  // Locations take effect only at link time, so they are bound before it. Sharing them lets one
  // vertex array serve both programs.
  gl.BindAttribLocation(program, kPositionAttribute, "position");
  gl.BindAttribLocation(program, kColourAttribute, "colour");
  gl.BindAttribLocation(program, kTexCoordAttribute, "texCoord");
  gl.LinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program does.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    gl.GetProgramInfoLog(program, length, nullptr, log.data());
    error = "the shader program does not link: " + oneLine(log);
    gl.DeleteProgram(program);
    return 0;
  }
  if (textured) {
    // Uniform1i writes to the program in use, so this one is made current first and stays so on
    // return.
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "image"), 0);
  }
  return program;
}

}  // namespace gfx
