// Flag decoding of the message box and the scripted responder.
#include "platform/base/message_box.h"

#include <algorithm>

namespace palimpa {

std::vector<int> MessageBoxButtons(int AFlags) {
  // Masks off the icon bits first: 36 (question icon with Yes/No) leaves 4, so Yes and No. cMbOk
  // has no case of its own and takes the default.
  switch (AFlags & 0xF) {
    case cMbOkCancel:
      return {cIdOk, cIdCancel};
    case cMbYesNoCancel:
      return {cIdYes, cIdNo, cIdCancel};
    case cMbYesNo:
      return {cIdYes, cIdNo};
    default:
      return {cIdOk};
  }
}

TMessageIcon MessageBoxIcon(int AFlags) {
  // The four bits form one number, not separate flags: 48 is the warning icon, although its bits
  // are those of 16 and 32 together.
  switch (AFlags & 0xF0) {
    case cMbIconError:
      return TMessageIcon::Error;
    case cMbIconQuestion:
      return TMessageIcon::Question;
    case cMbIconWarning:
      return TMessageIcon::Warning;
    case cMbIconInfo:
      return TMessageIcon::Information;
    default:
      return TMessageIcon::None;
  }
}

int MessageBoxEscapeResult(int AFlags) {
  const std::vector<int> b = MessageBoxButtons(AFlags);
  // Cancel is looked for before No because the Yes/No/Cancel set holds both.
  if (std::find(b.begin(), b.end(), cIdCancel) != b.end()) return cIdCancel;
  if (std::find(b.begin(), b.end(), cIdNo) != b.end()) return cIdNo;
  return cIdOk;
}

std::string MessageBoxDisplayText(const std::string& AText) {
  std::string r;
  r.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r') {
      r += AText[i];
    } else {
      r += '\n';
      if (i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    }
  }
  return r;
}

int TScriptedMessageBox::Show(const std::string& ACaption, const std::string& AText, int AFlags) {
  Shown.push_back({ACaption, AText, AFlags});
  if (Answers.empty()) return MessageBoxEscapeResult(AFlags);
  const int r = Answers.front();
  // Each box uses up one answer, returned as it stands, so the queue must follow the order of the
  // boxes and their button sets.
  Answers.pop_front();
  return r;
}

}  // namespace palimpa
