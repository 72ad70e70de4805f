#include "platform/message_box.h"

#include <string>

#include "platform/web/page.h"

namespace platform {

namespace {
const char* const kNoQuestions = "a web page asks its questions with its own buttons";
}  // namespace

// A box on the web is the page's error panel: the caption and the text are
// shown on the page in place of the canvas. Nobody can answer a question
// synchronously, so Yes/No boxes fail.
MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxIcon) {
  if (buttons == MessageBoxButtons::YesNo) return MessageBoxAnswer::Failed;
  const std::string words = std::string(caption ? caption : "") + "\n" + (text ? text : "");
  tellPage("error", words.c_str());
  return MessageBoxAnswer::Ok;
}

const char* lastMessageBoxError() { return kNoQuestions; }

}  // namespace platform
