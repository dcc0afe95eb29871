// Menu items of the main window as plug-ins see them.
#include "plugins/host/app_menu_item.h"

namespace palimpa {

// Holds the menu tree that plug-ins work on: each item owns its children, points back to its
// parent and registers itself under a handle when it is made. Both Add forms end in Insert, which
// sets the parent link that IsInside later follows upwards. DumpAppMenu walks the same tree
// downwards to write it as text.
TAppMenuItem::TAppMenuItem(THandleRegistry& handles, std::string caption)
    : Caption(std::move(caption)), Token_(handles.Register(THandleKind::MenuItem, this)) {}

TAppMenuItem& TAppMenuItem::Insert(int index, std::unique_ptr<TAppMenuItem> item) {
  item->Parent_ = this;
  // Taken before the move empties item; the object stays where it is on the heap when Items_
  // grows.
  TAppMenuItem& added = *item;
  if (index >= 0 && index <= Count())
    Items_.insert(Items_.begin() + index, std::move(item));
  else
    Items_.push_back(std::move(item));
  return added;
}

TAppMenuItem& TAppMenuItem::Add(THandleRegistry& handles, std::string caption) {
  return Add(std::make_unique<TAppMenuItem>(handles, std::move(caption)));
}

bool TAppMenuItem::IsInside(const TAppMenuItem& other) const {
  for (const TAppMenuItem* p = this; p; p = p->Parent_)
    if (p == &other) return true;
  return false;
}

namespace {

void DumpItems(const TAppMenuItem& menu, int depth, std::string& out) {
  for (int i = 0; i < menu.Count(); ++i) {
    const TAppMenuItem& item = menu.Item(i);
    out.append(size_t(depth) * 2, ' ');
    out += item.Caption;
    if (item.Tag > 0)
      out += " #" + std::to_string(item.Tag);
    else if (item.Tag == TAppMenuItem::cTagHintCommand)
      out += " =" + item.Hint;
    out += '\n';
    DumpItems(item, depth + 1, out);
  }
}

}  // namespace

std::string DumpAppMenu(const TAppMenuItem& menu) {
  std::string out;
  DumpItems(menu, 0, out);
  return out;
}

}  // namespace palimpa
