// The modal message box every question and error of the application goes
// through: the caption, the text, the icon and the button set as the flag
// values of the message-box calls the program's texts are written for, and
// the pressed button as their result values. The UI layer shows it
// (platform/ui/qt_message_box.h); tests answer with TScriptedMessageBox.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace palimpa {

// Button sets (the low four bits of the flags).
inline constexpr int cMbOk = 0;
inline constexpr int cMbOkCancel = 1;
inline constexpr int cMbYesNoCancel = 3;
inline constexpr int cMbYesNo = 4;
// Icons (bits 4 to 7).
inline constexpr int cMbIconError = 16;
inline constexpr int cMbIconQuestion = 32;
inline constexpr int cMbIconWarning = 48;
inline constexpr int cMbIconInfo = 64;
// Results: the button pressed.
inline constexpr int cIdOk = 1;
inline constexpr int cIdCancel = 2;
inline constexpr int cIdYes = 6;
inline constexpr int cIdNo = 7;

enum class TMessageIcon { None, Error, Question, Warning, Information };

// The buttons of a flag value, in the order shown (an unknown set is OK).
std::vector<int> MessageBoxButtons(int AFlags);
TMessageIcon MessageBoxIcon(int AFlags);
// What closing the box without a button (Esc) answers: Cancel when there is
// one, No for a Yes/No question (the answer that changes nothing), else OK.
int MessageBoxEscapeResult(int AFlags);
// Message texts break lines with a carriage return; a CR LF pair or a lone
// CR becomes one line feed.
std::string MessageBoxDisplayText(const std::string& AText);

class TMessageBox {
 public:
  virtual ~TMessageBox() = default;
  // Shows the box modally and returns the pressed button (one of the
  // buttons of AFlags).
  virtual int Show(const std::string& ACaption, const std::string& AText, int AFlags) = 0;
};

// Answers from a queue and records every box; with the queue empty it
// answers as Esc would.
class TScriptedMessageBox : public TMessageBox {
 public:
  struct TShown {
    std::string Caption, Text;
    int Flags = 0;
  };
  std::deque<int> Answers;
  std::vector<TShown> Shown;

  int Show(const std::string& ACaption, const std::string& AText, int AFlags) override;
};

}  // namespace palimpa
