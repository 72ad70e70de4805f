// A layer that calls GL directly: the layout check must name this file.
// glBegin(GL_QUADS) in a comment and "glEnd()" in a string do not count.
const char* kNote = "glEnd()";
void strayLayer() { glBegin(0x0007); }
