#pragma once
// Modal message boxes without an owner window. They can be shown before any
// window exists and also after the window is gone.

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
// lastMessageBoxError() says why.
MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxIcon icon);

const char* lastMessageBoxError();

}  // namespace platform
