#include "gfx/shader_program.h"

#include <vector>

namespace gfx {

namespace {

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
uniform sampler2D image;
uniform int textured;
in vec4 fragmentColour;
in vec2 fragmentTexCoord;
out vec4 outColour;
void main() {
  outColour = textured != 0 ? fragmentColour * texture(image, fragmentTexCoord) : fragmentColour;
}
)";

// The driver's log with line breaks turned into spaces, for a one-line error.
std::string oneLine(std::vector<char> log) {
  std::string text(log.data());
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

GLuint compile(const GlFunctions& gl, GLenum stage, const char* header, const char* body,
               std::string& error) {
  const GLuint shader = gl.CreateShader(stage);
  const char* parts[] = {header, body};
  gl.ShaderSource(shader, 2, parts, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  gl.GetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string("the ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader does not compile: " + oneLine(log);
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

bool makeShaderProgram(const GlFunctions& gl, bool es, ShaderProgram& made, std::string& error) {
  // One source for both: only the version line and, for ES, the default
  // float precision of the fragment stage differ.
  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const GLuint vertex = compile(gl, GL_VERTEX_SHADER, header, kVertexSource, error);
  if (!vertex) return false;
  const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, header, kFragmentSource, error);
  if (!fragment) {
    gl.DeleteShader(vertex);
    return false;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.BindAttribLocation(program, kPositionAttribute, "position");
  gl.BindAttribLocation(program, kColourAttribute, "colour");
  gl.BindAttribLocation(program, kTexCoordAttribute, "texCoord");
  gl.LinkProgram(program);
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
    return false;
  }
  made.program = program;
  made.texturedLocation = gl.GetUniformLocation(program, "textured");
  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "image"), 0);
  return true;
}

}  // namespace gfx
