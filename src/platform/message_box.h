#pragma once
// Modal message boxes without an owner window. They can be shown before any
// window exists and also after the window is gone.
#include <string>

namespace platform {

enum class MessageBoxButtons { Ok, YesNo };

// The window system's picture beside the text. SDL knows three; the question
// mark shows as the information picture.
enum class MessageBoxIcon { Information, Question, Exclamation, Stop };

enum class MessageBoxAnswer {
  Ok,
  Yes,
  No,
  Failed,  // the box could not be shown (no display, no window system)
};

// Shows the box and waits for the answer. Return presses OK or Yes; Escape
// presses OK or No. Returns Failed at once when no box can be shown; then
// lastMessageBoxError() says why. The window system does not wrap the text:
// lines are wrapped here to fit the screen (wrapMessageText).
MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxIcon icon);

const char* lastMessageBoxError();

// `text` (UTF-8) with every line longer than `columns` characters broken at
// blanks (a word longer than a line is broken inside, between characters);
// existing line breaks stay. Characters are counted, not bytes.
std::string wrapMessageText(const std::string& text, int columns);

}  // namespace platform
