// The published properties of definitions, styles, rules, conditions and
// code templates in the text form. One table per class gives, in write
// order, each property's name, when it is written and how it is read back.
#include "lexer/lexer_file_props.h"

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "lexer/lexer_idents.h"
#include "lexer/lexer_utf.h"
#include "lexer/loadable_component.h"
#include "lexer/sorted_lists.h"
#include "lexer/synt_analyzer.h"

namespace palimpa {

namespace {

// A value of the wrong form for its property.
struct TBadValue {};

// Carries the error policy through nested reads. Property readers signal a bad value by throwing
// TBadValue; ReadProperties turns that into a call of Error, which either returns so that reading
// goes on or ends the read with an exception.
class TReadContext {
 public:
  // Only a reference is kept, so the target must outlive the context. ReadDefinitionProperties
  // makes one on its stack and passes it down to every nested collection.
  explicit TReadContext(TLoadableComponent& target) : fTarget(target) {}

  void Error(const std::string& message, int line) {
    bool handled = false;
    // `handled` starts as false, so a target that leaves it alone gets the exception below. The
    // target receives the bare message; the line number is added only to the exception text.
    fTarget.OnReadError(message, handled);
    if (!handled) throw ELexerFileError(message + " (line " + std::to_string(line) + ")");
  }

 private:
  TLoadableComponent& fTarget;
};

// One row of a table. Write itself decides whether the property appears, and it is handed the name
// at write time instead of capturing it, so a row can be renamed after it is made, as StyleProps
// does for the borders. Read throws TBadValue on a value of the wrong form and needs the context
// only when it reads nested items.
template <class T>
struct TProp {
  std::string Name;
  std::function<void(const T&, TTextFormWriter&, const std::string& name)> Write;
  std::function<void(T&, const TTextFormValue&, TReadContext&)> Read;
};

template <class T>
using TProps = std::vector<TProp<T>>;

// --- value readers ---

bool ReadBool(const TTextFormValue& v) {
  // Only a bare identifier counts: a number or a quoted 'True' falls through to the throw.
  if (v.Kind == TTextFormValue::vkIdent) {
    if (lexutf::EqualsIgnoringAsciiCase(v.Ident, "True")) return true;
    if (lexutf::EqualsIgnoringAsciiCase(v.Ident, "False")) return false;
  }
  throw TBadValue{};
}

// Both bounds are inclusive and are checked on the 64-bit value, so the callers below can narrow
// the result without losing digits.
int64_t ReadInt(const TTextFormValue& v, int64_t min, int64_t max) {
  if (v.Kind != TTextFormValue::vkInteger || v.Integer < min || v.Integer > max) throw TBadValue{};
  return v.Integer;
}

int32_t ReadInt32(const TTextFormValue& v) {
  return static_cast<int32_t>(ReadInt(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A 32-bit word written either signed or unsigned.
uint32_t ReadWord32(const TTextFormValue& v) {
  // The accepted range runs from the lowest signed to the highest unsigned value, and the cast
  // wraps modulo 2^32: both -1 and 4294967295 give the word 0xFFFFFFFF.
  return static_cast<uint32_t>(ReadInt(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
}

// The result is the position in `names`, which callers cast straight to the enumeration. The array
// must therefore list the names by value from 0: "vaCenter" stands second in its array and gives
// 1.
template <size_t N>
int ReadEnum(const TTextFormValue& v, const std::array<const char*, N>& names) {
  if (v.Kind == TTextFormValue::vkIdent)
    for (size_t i = 0; i < N; ++i)
      if (lexutf::EqualsIgnoringAsciiCase(v.Ident, names[i])) return static_cast<int>(i);
  throw TBadValue{};
}

// A member's position in `names` is its bit number, so fsBold and fsUnderline give 1 | 4 = 5. N
// must not exceed 32. An empty set gives 0 and a repeated member changes nothing.
template <size_t N>
uint32_t ReadSet(const TTextFormValue& v, const std::array<const char*, N>& names) {
  if (v.Kind != TTextFormValue::vkSet) throw TBadValue{};
  uint32_t bits = 0;
  for (const std::string& member : v.SetMembers) {
    size_t i = 0;
    while (i < N && !lexutf::EqualsIgnoringAsciiCase(member, names[i])) ++i;
    // One unknown member rejects the whole set. The caller's setter is then not reached, so the
    // object keeps its previous value.
    if (i == N) throw TBadValue{};
    bits |= 1u << i;
  }
  return bits;
}

// The inverse of ReadSet: 5 with cFontStyleNames gives fsBold and fsUnderline, listed in table
// order. Bits at or above N have no name and do not appear in the text.
template <size_t N>
std::string SetText(uint32_t bits, const std::array<const char*, N>& names) {
  std::vector<std::string> members;
  for (size_t i = 0; i < N; ++i)
    if (bits & (1u << i)) members.emplace_back(names[i]);
  return TTextFormWriter::SetText(members);
}

// Parsed strings are held in UTF-16; this converts for properties stored as UTF-8, while ReadStr16
// hands the text over unchanged.
std::string ReadStr8(const TTextFormValue& v) {
  if (v.Kind != TTextFormValue::vkString) throw TBadValue{};
  return TextFormStringToUtf8(v.String);
}

std::u16string ReadStr16(const TTextFormValue& v) {
  if (v.Kind != TTextFormValue::vkString) throw TBadValue{};
  return v.String;
}

// An identifier has to be a known colour name and is not tried in any other way. A number may be
// signed or unsigned, as in ReadWord32, and then passes through ColorFromFileValue to become a
// TColor.
TColor ReadColor(const TTextFormValue& v) {
  if (v.Kind == TTextFormValue::vkIdent) {
    if (auto c = IdentToColor(v.Ident)) return *c;
    throw TBadValue{};
  }
  return ColorFromFileValue(ReadWord32(v));
}

int ReadCharset(const TTextFormValue& v) {
  if (v.Kind == TTextFormValue::vkIdent) {
    if (auto c = IdentToCharset(v.Ident)) return *c;
    throw TBadValue{};
  }
  // A character set without a name can still be given as a number, but only within one byte.
  return static_cast<int>(ReadInt(v, 0, 255));
}

std::vector<std::string> ReadStrList(const TTextFormValue& v) {
  if (v.Kind != TTextFormValue::vkList) throw TBadValue{};
  std::vector<std::string> items;
  // The list is built locally, so one item that is not a string throws before the caller's setter
  // runs and the old list stays whole. An empty list is valid and gives no items.
  for (const TTextFormValue& item : v.List) items.push_back(ReadStr8(item));
  return items;
}

// The handler is taken as a bare identifier and stored as text; nothing here looks it up.
std::string EventName(const TTextFormValue& v) {
  if (v.Kind != TTextFormValue::vkIdent) throw TBadValue{};
  return v.Ident;
}

// --- property makers; `get` reads from const T&, `set` writes to T& ---

template <class T, class G, class S>
TProp<T> BoolProp(const char* name, G get, S set, bool def, bool always = false) {
  // A value equal to `def` is left out of the text, and reading does not touch a property that has
  // no line. `def` must therefore equal what a newly made object holds, or the value would change
  // over a write and a read. `always` forces the line out regardless. The other makers with a
  // default follow the same rule.
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            const bool v = get(o);
            if (always || v != def) w.Property(n, v ? "True" : "False");
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadBool(v)); }};
}

template <class T, class G, class S>
TProp<T> IntProp(const char* name, G get, S set, int64_t def, bool always = false) {
  // The lambdas capture by value because they live on in the table after this function returns.
  // The value is widened to 64 bits for writing, but reading accepts only the 32-bit signed range.
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            const int64_t v = get(o);
            if (always || v != def) w.Property(n, std::to_string(v));
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadInt32(v)); }};
}

template <class T, class G, class S>
TProp<T> WordProp(const char* name, G get, S set, uint32_t def) {
  // Written unsigned, so a word with its top bit set comes out as 2147483648 or more; ReadWord32
  // accepts that as well as the negative spelling.
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            const uint32_t v = get(o);
            if (v != def) w.Property(n, std::to_string(v));
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadWord32(v)); }};
}

template <class T, size_t N, class G, class S>
TProp<T> EnumProp(const char* name, const std::array<const char*, N>& names, G get, S set, int def,
                  bool always = false) {
  // `names` is captured by reference while everything else is copied, so the array must have
  // static storage. The constant arrays below meet this; a local array would leave the table with
  // a dangling reference.
  return {name,
          [=, &names](const T& o, TTextFormWriter& w, const std::string& n) {
            const int v = static_cast<int>(get(o));
            // The bounds check also protects the index on the next line. A value without a name is
            // not written at all, even with `always` set.
            if ((always || v != def) && v >= 0 && static_cast<size_t>(v) < N)
              w.Property(n, names[static_cast<size_t>(v)]);
          },
          [=, &names](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadEnum(v, names)); }};
}

// `names` must have static storage here too. An empty set is written when the default is not
// empty: FormatFlags defaults to all flags, so a value of 0 still gets its line.
template <class T, size_t N, class G, class S>
TProp<T> SetProp(const char* name, const std::array<const char*, N>& names, G get, S set, uint32_t def) {
  return {name,
          [=, &names](const T& o, TTextFormWriter& w, const std::string& n) {
            const uint32_t v = get(o);
            if (v != def) w.Property(n, SetText(v, names));
          },
          [=, &names](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadSet(v, names)); }};
}

template <class T, class G, class S>
TProp<T> ColorProp(const char* name, G get, S set, TColor def) {
  // The text comes from ColorToIdent and goes back through ReadColor, which takes names as well as
  // numbers.
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            const TColor v = get(o);
            if (v != def) w.Property(n, ColorToIdent(v));
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadColor(v)); }};
}

template <class T, class G, class S>
TProp<T> Str8Prop(const char* name, G get, S set) {
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            // Empty stands for the default of all string properties, so an empty value gets no
            // line. Reading a text without the line into an object that already has a value
            // therefore leaves that value in place.
            const std::string v = get(o);
            if (!v.empty()) w.Property(n, TTextFormWriter::QuoteUtf8(v));
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadStr8(v)); }};
}

template <class T, class G, class S>
TProp<T> Str16Prop(const char* name, G get, S set) {
  // The text stays UTF-16 in both directions, unlike Str8Prop, so `get` and `set` must work with
  // std::u16string.
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            const std::u16string v = get(o);
            if (!v.empty()) w.Property(n, TTextFormWriter::QuoteUtf16(v));
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadStr16(v)); }};
}

template <class T, class G, class S>
TProp<T> StrListProp(const char* name, G get, S set) {
  // There is no default to compare with: the list goes to StringListProperty every time, whether
  // it has items or not.
  return {name, [=](const T& o, TTextFormWriter& w, const std::string& n) { w.StringListProperty(n, get(o)); },
          [=](T& o, const TTextFormValue& v, TReadContext&) { set(o, ReadStrList(v)); }};
}

// An event: the handler's name, kept as text.
template <class T>
TProp<T> EventProp(const char* name, std::string T::*field) {
  // A member pointer replaces the get and set pair, because the name is a plain public field. It
  // is written without quotes, which is what makes EventName accept it as an identifier on
  // reading.
  return {name,
          [=](const T& o, TTextFormWriter& w, const std::string& n) {
            if (!(o.*field).empty()) w.Property(n, o.*field);
          },
          [=](T& o, const TTextFormValue& v, TReadContext&) { o.*field = EventName(v); }};
}

// The argument is pasted after `o.`, so it can be a chain such as TagList().Items(). The lambda's
// plain auto return type yields a copy, not a reference into the object.
#define PALIMPA_GET(expr) [](const auto& o) { return o.expr; }
// The pasted call has to use the parameter name `v`, as in SetEnabled(v). The parameter is
// generic, so enumeration setters cast it themselves from the int that ReadEnum returns.
#define PALIMPA_SET(call) [](auto& o, auto v) { o.call; }

// --- enumeration names, in the order of the enumerations ---

constexpr std::array<const char*, 3> cVertAlignmentNames = {"vaTop", "vaCenter", "vaBottom"};
// The size is spelled out and has to grow with the list. A count larger than the number of names
// would leave null pointers at the end, which the readers would then pass to the name comparison.
constexpr std::array<const char*, 4> cFormatTypeNames = {"ftCustomFont", "ftFontAttr", "ftColor", "ftBackGround"};
constexpr std::array<const char*, 10> cBorderLineNames = {"blNone",     "blSolid",      "blDash",   "blDot",
                                                          "blDashDot",  "blDashDotDot", "blSolid2", "blSolid3",
                                                          "blWavyLine", "blDouble"};
constexpr std::array<const char*, 5> cChangeCaseNames = {"ccNone", "ccUpper", "ccLower", "ccToggle", "ccTitle"};
// Used through SetProp, so the position is a bit number and not a value: "ffHidden" is at index 5
// and stands for 1 << 5 = 32. Inserting a name in the middle would shift the bits of all those
// after it.
constexpr std::array<const char*, 10> cFormatFlagNames = {"ffBold",        "ffItalic",   "ffUnderline", "ffStrikeOut",
                                                          "ffReadOnly",    "ffHidden",   "ffFontName",  "ffFontSize",
                                                          "ffFontCharset", "ffVertAlign"};
// Also bit numbers, for the style set of a font: bold and italic together are 1 | 2 = 3.
constexpr std::array<const char*, 4> cFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<const char*, 3> cFontPitchNames = {"fpDefault", "fpVariable", "fpFixed"};
constexpr std::array<const char*, 7> cFontQualityNames = {
    "fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased", "fqCleartype", "fqCleartypeNatural"};
constexpr std::array<const char*, 5> cCondTypeNames = {"tcEqual", "tcNotEqual", "tcMask", "tcSkip", "tcStrictMask"};
constexpr std::array<const char*, 4> cBlockTypeNames = {"btTagDetect", "btLineBreak", "btRangeStart", "btRangeEnd"};
constexpr std::array<const char*, 2> cLinePosNames = {"lbTop", "lbBottom"};
constexpr std::array<const char*, 4> cDynHighlightNames = {"dhNone", "dhBound", "dhRangeNoBound", "dhRange"};
constexpr std::array<const char*, 6> cHighlightPosNames = {"cpAny",   "cpBound",         "cpBoundTag",
                                                           "cpRange", "cpBoundTagBegin", "cpOutOfRange"};
constexpr std::array<const char*, 3> cAutoCloseNames = {"acmDisabled", "acmCloseNearest", "acmCloseOpened"};
constexpr std::array<const char*, 3> cPenEndCapNames = {"pecRound", "pecSquare", "pecFlat"};
constexpr std::array<const char*, 3> cPenJoinNames = {"pjsRound", "pjsBevel", "pjsMiter"};
// Sixteen positions from 0 to 15, with "pmCopy" at 4. The names differ little from one another, so
// a swapped pair would still read and write without an error but give another mode.
constexpr std::array<const char*, 16> cPenModeNames = {
    "pmBlack",       "pmWhite",      "pmNop",   "pmNot",      "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
    "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",         "pmNotXor"};
constexpr std::array<const char*, 8> cPenStyleNames = {"psSolid",      "psDash",        "psDot",     "psDashDot",
                                                       "psDashDotDot", "psInsideFrame", "psPattern", "psClear"};

// --- reading a list of property lines into an object ---

template <class T>
void ReadProperties(T& object, const std::vector<TTextFormProperty>& lines, const TProps<T>& table, TReadContext& ctx) {
  // The lines are applied in the order of the text, not of the table, so a repeated property ends
  // with its last value. Properties without a line keep what the object already holds.
  for (const TTextFormProperty& line : lines) {
    const TProp<T>* prop = nullptr;
    // Names are compared whole and without regard to ASCII case; dotted names such as "Font.Color"
    // are ordinary names here. The first match wins, so a second row with the same name would be
    // written but never read.
    for (const TProp<T>& candidate : table)
      if (lexutf::EqualsIgnoringAsciiCase(candidate.Name, line.Name)) {
        prop = &candidate;
        break;
      }
    if (!prop) {
      // When the target handles the error, only this line is skipped. Otherwise Error throws and
      // the read ends here, with the earlier lines already applied.
      ctx.Error("Unknown property: \"" + line.Name + "\"", line.Line);
      continue;
    }
    // Only TBadValue is caught. An exception that Error raised while a nested item was being read
    // passes through, so it is not reported a second time as a bad value of the enclosing
    // collection.
    try {
      prop->Read(object, line.Value, ctx);
    } catch (const TBadValue&) {
      ctx.Error("Invalid value of property \"" + line.Name + "\"", line.Line);
    }
  }
}

template <class T>
void WriteProperties(const T& object, TTextFormWriter& w, const TProps<T>& table) {
  // Table order is the order in the text, so moving a row changes the written form though not what
  // can be read.
  for (const TProp<T>& prop : table) prop.Write(object, w, prop.Name);
}

// Replaces the contents of a collection with the items of the text. TItem and TCollection are
// named explicitly by the caller, which lets a captureless lambda convert to the `add` pointer.
template <class TItem, class TCollection>
void ReadCollection(TCollection& collection, const TTextFormValue& v, const TProps<TItem>& table,
                    TItem* (*add)(TCollection&), TReadContext& ctx) {
  // Tested before the update begins and before Clear, so a value of the wrong kind leaves the old
  // items untouched and no update open.
  if (v.Kind != TTextFormValue::vkCollection) throw TBadValue{};
  collection.BeginUpdate();
  // Every way out has to pair with BeginUpdate. An unhandled read error travels through here as an
  // exception, so the update is closed before it goes on.
  try {
    collection.Clear();
    // The item joins the collection before its properties are read. An error part-way leaves it
    // there with the properties set so far.
    for (const TTextFormObject& item : v.Items) ReadProperties(*add(collection), item.Properties, table, ctx);
  } catch (...) {
    collection.EndUpdate();
    throw;
  }
  collection.EndUpdate();
}

template <class TItem, class TCollection>
void WriteCollection(const TCollection& collection, TTextFormWriter& w, const std::string& name,
                     const TProps<TItem>& table, const TItem* (*item)(const TCollection&, int)) {
  const int count = collection.Count();
  // The writer is told at once whether the collection is empty, because in that case the loop
  // makes no further call that could finish it. For the same reason EndItem learns which item is
  // last: with three items, only i == 2 passes true.
  w.BeginCollection(name, count == 0);
  for (int i = 0; i < count; ++i) {
    w.BeginItem();
    WriteProperties(*item(collection, i), w, table);
    w.EndItem(i == count - 1);
  }
}

// --- tables ---

template <class T>
void AddItemProps(TProps<T>& props) {
  // T may be any class with these accessors; no common base is needed. The rows come first in each
  // table that uses them, so the name opens the written item.
  props.push_back(Str8Prop<T>("DisplayName", PALIMPA_GET(DisplayName()), PALIMPA_SET(SetDisplayName(v))));
  // The default is true, so only a disabled item gets a line.
  props.push_back(BoolProp<T>("Enabled", PALIMPA_GET(Enabled()), PALIMPA_SET(SetEnabled(v)), true));
}

template <class T>
void AddRuleProps(TProps<T>& props) {
  // The shared beginning of the token, block and sub-lexer rule tables. Rows are appended, so each
  // table calls this before adding its own to keep these at the front.
  AddItemProps(props);
  props.push_back(Str8Prop<T>("StyleName", PALIMPA_GET(StyleName()), PALIMPA_SET(SetStyleName(v))));
  props.push_back(Str8Prop<T>("BlockName", PALIMPA_GET(BlockName()), PALIMPA_SET(SetBlockName(v))));
  props.push_back(BoolProp<T>("StrictParent", PALIMPA_GET(StrictParent()), PALIMPA_SET(SetStrictParent(v)), false));
  props.push_back(BoolProp<T>("NotParent", PALIMPA_GET(NotParent()), PALIMPA_SET(SetNotParent(v)), false));
  props.push_back(BoolProp<T>("AlwaysEnabled", PALIMPA_GET(AlwaysEnabled()), PALIMPA_SET(SetAlwaysEnabled(v)), false));
  props.push_back(IntProp<T>("StatesAdd", PALIMPA_GET(StatesAdd()), PALIMPA_SET(SetStatesAdd(v)), 0));
  props.push_back(IntProp<T>("StatesRemove", PALIMPA_GET(StatesRemove()), PALIMPA_SET(SetStatesRemove(v)), 0));
  props.push_back(IntProp<T>("StatesPresent", PALIMPA_GET(StatesPresent()), PALIMPA_SET(SetStatesPresent(v)), 0));
  props.push_back(IntProp<T>("StatesAbsent", PALIMPA_GET(StatesAbsent()), PALIMPA_SET(SetStatesAbsent(v)), 0));
}

// A font property of a style: read and write one field of its TvdFont.
template <class F>
TProp<TvdSyntaxFormat> FontField(const char* name, F TvdFont::*field, std::function<std::string(F)> write,
                                 std::function<F(const TTextFormValue&)> read) {
  // Styles expose the font only as a whole, through Font() and SetFont, so each row works on one
  // member of it. F is given explicitly by the callers, since it cannot be deduced from a lambda
  // passed as a std::function.
  return {name,
          [=](const TvdSyntaxFormat& s, TTextFormWriter& w, const std::string& n) {
            // The default is whatever a newly constructed TvdFont holds, so a change to its
            // initial values also changes which lines are written.
            const TvdFont defaults;
            if (!(s.Font().*field == defaults.*field)) w.Property(n, write(s.Font().*field));
          },
          [=](TvdSyntaxFormat& s, const TTextFormValue& v, TReadContext&) {
            // The whole font is copied, one field replaced and the copy set back. Starting from
            // the current font keeps the fields that earlier Font lines have set. If `read`
            // throws, SetFont is not reached.
            TvdFont font = s.Font();
            font.*field = read(v);
            s.SetFont(font);
          }};
}

const TProps<TvdSyntaxFormat>& StyleProps() {
  // Built on the first call and kept until the program ends, so the returned reference can be held
  // freely. The other table functions work the same way.
  static const TProps<TvdSyntaxFormat> props = [] {
    using T = TvdSyntaxFormat;
    TProps<T> p;
    AddItemProps(p);
    p.push_back(FontField<int>("Font.CharSet", &TvdFont::CharSet, CharsetToIdent, ReadCharset));
    p.push_back(FontField<TColor>("Font.Color", &TvdFont::Color, ColorToIdent, ReadColor));
    p.push_back(FontField<int>(
        "Font.Height", &TvdFont::Height, [](int v) { return std::to_string(v); }, ReadInt32));
    p.push_back(FontField<std::string>("Font.Name", &TvdFont::Name, TTextFormWriter::QuoteUtf8, ReadStr8));
    p.push_back(FontField<int>(
        "Font.Orientation", &TvdFont::Orientation, [](int v) { return std::to_string(v); }, ReadInt32));
    p.push_back(FontField<TFontPitch>(
        "Font.Pitch", &TvdFont::Pitch, [](TFontPitch v) { return std::string(cFontPitchNames[v]); },
        [](const TTextFormValue& v) { return static_cast<TFontPitch>(ReadEnum(v, cFontPitchNames)); }));
    p.push_back(FontField<TFontQuality>(
        "Font.Quality", &TvdFont::Quality, [](TFontQuality v) { return std::string(cFontQualityNames[v]); },
        [](const TTextFormValue& v) { return static_cast<TFontQuality>(ReadEnum(v, cFontQualityNames)); }));
    // The style is a set of bits, so it goes through SetText and ReadSet and not through the
    // enumeration helpers: 5 is bold and underlined.
    p.push_back(FontField<TFontStyles>(
        "Font.Style", &TvdFont::Style, [](TFontStyles v) { return SetText(v, cFontStyleNames); },
        [](const TTextFormValue& v) { return static_cast<TFontStyles>(ReadSet(v, cFontStyleNames)); }));
    p.push_back(ColorProp<T>("BgColor", PALIMPA_GET(BgColor()), PALIMPA_SET(SetBgColor(v)), cColorNone));
    p.push_back(EnumProp<T>("VertAlignment", cVertAlignmentNames, PALIMPA_GET(VertAlignment()),
                            PALIMPA_SET(SetVertAlignment(static_cast<TvdVertAlignment>(v))), vaCenter));
    p.push_back(EnumProp<T>("FormatType", cFormatTypeNames, PALIMPA_GET(FormatType()),
                            PALIMPA_SET(SetFormatType(static_cast<TvdFormatType>(v))), ftFontAttr));
    p.push_back(BoolProp<T>("Hidden", PALIMPA_GET(Hidden()), PALIMPA_SET(SetHidden(v)), false));
    // The order fixes the side numbers passed to the border accessors: 0 is Left, 1 Top, 2 Right
    // and 3 Bottom.
    static constexpr std::array<const char*, 4> sides = {"Left", "Top", "Right", "Bottom"};
    for (int side = 0; side < 4; ++side) {
      const std::string suffix = sides[static_cast<size_t>(side)];
      // The makers take a fixed name, so the row is made with an empty one and renamed below,
      // giving for example "BorderTypeLeft" for side 0. This works because WriteProperties passes
      // the row's current Name. `side` is captured by value, so each row keeps its own number
      // after the loop moves on.
      TProp<T> type = EnumProp<T>(
          "", cBorderLineNames, [side](const T& o) { return o.BorderType(side); },
          [side](T& o, int v) { o.SetBorderType(side, static_cast<TvdBorderLineType>(v)); }, blNone);
      type.Name = "BorderType" + suffix;
      p.push_back(std::move(type));
      // The colour row follows its type row directly, so the text goes BorderTypeLeft,
      // BorderColorLeft, BorderTypeTop and so on. The default is 0 here, not cColorNone as for
      // BgColor.
      TProp<T> color = ColorProp<T>(
          "", [side](const T& o) { return o.BorderColor(side); }, [side](T& o, TColor v) { o.SetBorderColor(side, v); },
          0);
      color.Name = "BorderColor" + suffix;
      p.push_back(std::move(color));
    }
    p.push_back(
        BoolProp<T>("MultiLineBorder", PALIMPA_GET(MultiLineBorder()), PALIMPA_SET(SetMultiLineBorder(v)), false));
    p.push_back(BoolProp<T>("ReadOnly", PALIMPA_GET(ReadOnly()), PALIMPA_SET(SetReadOnly(v)), false));
    p.push_back(EnumProp<T>("ChangeCase", cChangeCaseNames, PALIMPA_GET(ChangeCase()),
                            PALIMPA_SET(SetChangeCase(static_cast<TvdChangeCase>(v))), ccNone));
    // A style without this line has all the flags, while one with no flags at all is written as an
    // empty set.
    p.push_back(SetProp<T>("FormatFlags", cFormatFlagNames, PALIMPA_GET(FormatFlags()),
                           PALIMPA_SET(SetFormatFlags(static_cast<TvdFormatFlags>(v))), cAllFormatFlags));
    return p;
  }();
  return props;
}

const TProps<TvdTokenRule>& TokenRuleProps() {
  static const TProps<TvdTokenRule> props = [] {
    using T = TvdTokenRule;
    TProps<T> p;
    AddRuleProps(p);
    p.push_back(IntProp<T>("TokenType", PALIMPA_GET(TokenType()), PALIMPA_SET(SetTokenType(v)), 0));
    p.push_back(Str16Prop<T>("Expression", PALIMPA_GET(Expression()), PALIMPA_SET(SetExpression(v))));
    // Both columns are written even when they are 0, unlike the other numbers of a rule.
    p.push_back(IntProp<T>("ColumnFrom", PALIMPA_GET(ColumnFrom()), PALIMPA_SET(SetColumnFrom(v)), 0, true));
    p.push_back(IntProp<T>("ColumnTo", PALIMPA_GET(ColumnTo()), PALIMPA_SET(SetColumnTo(v)), 0, true));
    p.push_back(EventProp<T>("OnMatchToken", &T::OnMatchTokenName));
    return p;
  }();
  return props;
}

const TProps<TvdSingleTagCondition>& ConditionProps() {
  static const TProps<TvdSingleTagCondition> props = [] {
    using T = TvdSingleTagCondition;
    TProps<T> p;
    // Conditions have no display name or enabled state, so the common item rows are not added. The
    // getter takes the items out of the tag list, while the setter hands over the complete new
    // list.
    p.push_back(StrListProp<T>("TagList.Strings", PALIMPA_GET(TagList().Items()), PALIMPA_SET(SetTags(v))));
    p.push_back(EnumProp<T>("CondType", cCondTypeNames, PALIMPA_GET(CondType()),
                            PALIMPA_SET(SetCondType(static_cast<TvdTagConditionType>(v))), tcEqual));
    p.push_back(WordProp<T>("TokenTypes", PALIMPA_GET(TokenTypes()), PALIMPA_SET(SetTokenTypes(v)), 0));
    p.push_back(BoolProp<T>("IgnoreCase", PALIMPA_GET(IgnoreCase()), PALIMPA_SET(SetIgnoreCase(v)), false));
    return p;
  }();
  return props;
}

// A pen property of a block rule: one field of its TvdPen.
template <class F>
TProp<TvdTagBlockCondition> PenField(const char* name, F TvdPen::*field, std::function<std::string(F)> write,
                                     std::function<F(const TTextFormValue&)> read) {
  // Works as FontField does, on the pen of a block rule: only fields that differ from a new TvdPen
  // are written.
  return {name,
          [=](const TvdTagBlockCondition& r, TTextFormWriter& w, const std::string& n) {
            const TvdPen defaults;
            if (!(r.Pen().*field == defaults.*field)) w.Property(n, write(r.Pen().*field));
          },
          [=](TvdTagBlockCondition& r, const TTextFormValue& v, TReadContext&) {
            // Copying the current pen first keeps the fields that other Pen lines have already
            // set; SetPen replaces all of them together.
            TvdPen pen = r.Pen();
            pen.*field = read(v);
            r.SetPen(pen);
          }};
}

template <class E, size_t N>
std::function<std::string(E)> EnumWriter(const std::array<const char*, N>& names) {
  // A value outside the table is written as its number, so the array is not indexed past its end.
  // A negative value becomes a very large size_t and takes the same branch. The array is held by
  // reference and needs static storage.
  return [&names](E v) {
    return static_cast<size_t>(v) < N ? std::string(names[static_cast<size_t>(v)])
                                      : std::to_string(static_cast<int>(v));
  };
}

template <class E, size_t N>
std::function<E(const TTextFormValue&)> EnumReader(const std::array<const char*, N>& names) {
  // The cast relies on the names standing in the order of E, because ReadEnum returns only a
  // position.
  return [&names](const TTextFormValue& v) { return static_cast<E>(ReadEnum(v, names)); };
}

const TProps<TvdTagBlockCondition>& BlockRuleProps() {
  static const TProps<TvdTagBlockCondition> props = [] {
    using T = TvdTagBlockCondition;
    TProps<T> p;
    AddRuleProps(p);
    p.push_back(EnumProp<T>("BlockType", cBlockTypeNames, PALIMPA_GET(BlockType()),
                            PALIMPA_SET(SetBlockType(static_cast<TvdTagBlockType>(v))), btRangeStart));
    // A nested collection inside a rule. The conditions are written by the shared WriteCollection,
    // but read by a loop of their own that makes no BeginUpdate and EndUpdate calls.
    p.push_back(
        {"ConditionList",
         [](const T& o, TTextFormWriter& w, const std::string& n) {
           WriteCollection<TvdSingleTagCondition, TvdConditionCollection>(
               o.ConditionList(), w, n, ConditionProps(),
               [](const TvdConditionCollection& c, int i) -> const TvdSingleTagCondition* { return c.Items(i); });
         },
         [](T& o, const TTextFormValue& v, TReadContext& ctx) {
           // The kind is tested before Clear, so a wrong value leaves the rule's conditions as
           // they were. The context is passed on, so errors within a condition are reported to the
           // same target with their own line numbers.
           if (v.Kind != TTextFormValue::vkCollection) throw TBadValue{};
           o.ConditionList().Clear();
           for (const TTextFormObject& item : v.Items)
             ReadProperties(*o.ConditionList().Add(), item.Properties, ConditionProps(), ctx);
         }});
    p.push_back(IntProp<T>("IdentIndex", PALIMPA_GET(IdentIndex()), PALIMPA_SET(SetIdentIndex(v)), 0));
    p.push_back(EnumProp<T>("LinePos", cLinePosNames, PALIMPA_GET(LinePos()),
                            PALIMPA_SET(SetLinePos(static_cast<TvdLineBreakPos>(v))), lbTop));
    p.push_back(IntProp<T>("BlockOffset", PALIMPA_GET(BlockOffset()), PALIMPA_SET(SetBlockOffset(v)), 0));
    p.push_back(Str8Prop<T>("BlockEnd", PALIMPA_GET(BlockEnd()), PALIMPA_SET(SetBlockEnd(v))));
    p.push_back(BoolProp<T>("EndOfTextClose", PALIMPA_GET(EndOfTextClose()), PALIMPA_SET(SetEndOfTextClose(v)), false));
    p.push_back(BoolProp<T>("NotCollapsed", PALIMPA_GET(NotCollapsed()), PALIMPA_SET(SetNotCollapsed(v)), false));
    p.push_back(BoolProp<T>("SameIdent", PALIMPA_GET(SameIdent()), PALIMPA_SET(SetSameIdent(v)), false));
    p.push_back(BoolProp<T>("Highlight", PALIMPA_GET(Highlight()), PALIMPA_SET(SetHighlight(v)), false));
    p.push_back(BoolProp<T>("InvertColors", PALIMPA_GET(InvertColors()), PALIMPA_SET(SetInvertColors(v)), false));
    // Unlike the switches around it, this one is true by default, so it appears in the text only
    // when turned off.
    p.push_back(BoolProp<T>("DisplayInTree", PALIMPA_GET(DisplayInTree()), PALIMPA_SET(SetDisplayInTree(v)), true));
    p.push_back(Str16Prop<T>("NameFmt", PALIMPA_GET(NameFmt()), PALIMPA_SET(SetNameFmt(v))));
    p.push_back(Str16Prop<T>("GroupFmt", PALIMPA_GET(GroupFmt()), PALIMPA_SET(SetGroupFmt(v))));
    p.push_back(BoolProp<T>("RefToCondEnd", PALIMPA_GET(RefToCondEnd()), PALIMPA_SET(SetRefToCondEnd(v)), false));
    p.push_back(EnumProp<T>("DynHighlight", cDynHighlightNames, PALIMPA_GET(DynHighlight()),
                            PALIMPA_SET(SetDynHighlight(static_cast<TvdDynamicHighlight>(v))), dhNone));
    // Written in every case: the last argument overrides the comparison with cpAny.
    p.push_back(EnumProp<T>("HighlightPos", cHighlightPosNames, PALIMPA_GET(HighlightPos()),
                            PALIMPA_SET(SetHighlightPos(static_cast<TvdHighlightPos>(v))), cpAny, true));
    p.push_back(BoolProp<T>("DynSelectMin", PALIMPA_GET(DynSelectMin()), PALIMPA_SET(SetDynSelectMin(v)), false));
    p.push_back(
        BoolProp<T>("CancelNextRules", PALIMPA_GET(CancelNextRules()), PALIMPA_SET(SetCancelNextRules(v)), false));
    p.push_back(BoolProp<T>("DrawStaple", PALIMPA_GET(DrawStaple()), PALIMPA_SET(SetDrawStaple(v)), false));
    p.push_back(IntProp<T>("GroupIndex", PALIMPA_GET(GroupIndex()), PALIMPA_SET(SetGroupIndex(v)), 0));
    p.push_back(Str16Prop<T>("CollapseFmt", PALIMPA_GET(CollapseFmt()), PALIMPA_SET(SetCollapseFmt(v))));
    p.push_back(EventProp<T>("OnBlockCheck", &T::OnBlockCheckName));
    p.push_back(BoolProp<T>("SelfClose", PALIMPA_GET(SelfClose()), PALIMPA_SET(SetSelfClose(v)), false));
    p.push_back(BoolProp<T>("NoEndRule", PALIMPA_GET(NoEndRule()), PALIMPA_SET(SetNoEndRule(v)), false));
    p.push_back(Str8Prop<T>("GrammaRuleName", PALIMPA_GET(GrammaRuleName()), PALIMPA_SET(SetGrammaRuleName(v))));
    // The default is -1 here but 0 in the table for token rules, so a block rule with token type 0
    // does get its line. The two image indexes below also default to -1.
    p.push_back(IntProp<T>("TokenType", PALIMPA_GET(TokenType()), PALIMPA_SET(SetTokenType(v)), -1));
    p.push_back(Str8Prop<T>("TreeItemStyle", PALIMPA_GET(TreeItemStyle()), PALIMPA_SET(SetTreeItemStyle(v))));
    p.push_back(Str8Prop<T>("TreeGroupStyle", PALIMPA_GET(TreeGroupStyle()), PALIMPA_SET(SetTreeGroupStyle(v))));
    p.push_back(IntProp<T>("TreeItemImage", PALIMPA_GET(TreeItemImage()), PALIMPA_SET(SetTreeItemImage(v)), -1));
    p.push_back(IntProp<T>("TreeGroupImage", PALIMPA_GET(TreeGroupImage()), PALIMPA_SET(SetTreeGroupImage(v)), -1));
    p.push_back(PenField<TColor>("Pen.Color", &TvdPen::Color, ColorToIdent, ReadColor));
    p.push_back(PenField<bool>(
        "Pen.Cosmetic", &TvdPen::Cosmetic, [](bool v) { return std::string(v ? "True" : "False"); }, ReadBool));
    p.push_back(PenField<TPenEndCap>("Pen.EndCap", &TvdPen::EndCap, EnumWriter<TPenEndCap>(cPenEndCapNames),
                                     EnumReader<TPenEndCap>(cPenEndCapNames)));
    p.push_back(PenField<TPenJoinStyle>("Pen.JoinStyle", &TvdPen::JoinStyle, EnumWriter<TPenJoinStyle>(cPenJoinNames),
                                        EnumReader<TPenJoinStyle>(cPenJoinNames)));
    p.push_back(PenField<TvdPenMode>("Pen.Mode", &TvdPen::Mode, EnumWriter<TvdPenMode>(cPenModeNames),
                                     EnumReader<TvdPenMode>(cPenModeNames)));
    p.push_back(PenField<TvdPenStyle>("Pen.Style", &TvdPen::Style, EnumWriter<TvdPenStyle>(cPenStyleNames),
                                      EnumReader<TvdPenStyle>(cPenStyleNames)));
    p.push_back(PenField<int>(
        "Pen.Width", &TvdPen::Width, [](int v) { return std::to_string(v); }, ReadInt32));
    p.push_back(BoolProp<T>("UseCustomPen", PALIMPA_GET(UseCustomPen()), PALIMPA_SET(SetUseCustomPen(v)), false));
    // The final `true` forces the line out, so the default of false has no effect on what is
    // written.
    p.push_back(
        BoolProp<T>("IgnoreAsParent", PALIMPA_GET(IgnoreAsParent()), PALIMPA_SET(SetIgnoreAsParent(v)), false, true));
    p.push_back(EnumProp<T>("AutoCloseMode", cAutoCloseNames, PALIMPA_GET(AutoCloseMode()),
                            PALIMPA_SET(SetAutoCloseMode(static_cast<TvdAutoCloseMode>(v))), acmDisabled));
    p.push_back(Str16Prop<T>("AutoCloseText", PALIMPA_GET(AutoCloseText()), PALIMPA_SET(SetAutoCloseText(v))));
    return p;
  }();
  return props;
}

const TProps<TvdSubAnalyzerRule>& SubLexerRuleProps() {
  static const TProps<TvdSubAnalyzerRule> props = [] {
    using T = TvdSubAnalyzerRule;
    TProps<T> p;
    AddRuleProps(p);
    p.push_back(Str8Prop<T>("StartExpression", PALIMPA_GET(StartExpression()), PALIMPA_SET(SetStartExpression(v))));
    p.push_back(Str8Prop<T>("EndExpression", PALIMPA_GET(EndExpression()), PALIMPA_SET(SetEndExpression(v))));
    // The analyzer is a reference to another object, written as that object's bare name, so
    // neither the string maker nor the event maker fits.
    p.push_back({"SyntAnalyzer",
                 [](const T& o, TTextFormWriter& w, const std::string& n) {
                   // The linked object's current name has priority, so a rename is followed in the
                   // text. The stored name serves only while no object is linked, and with neither
                   // there is no line.
                   const std::string name = o.SyntAnalyzer() ? o.SyntAnalyzer()->Name() : o.SyntAnalyzerName();
                   if (!name.empty()) w.Property(n, name);
                 },
                 [](T& o, const TTextFormValue& v, TReadContext&) {
                   if (v.Kind != TTextFormValue::vkIdent) throw TBadValue{};
                   // The old link is dropped first, since the writer would otherwise go on
                   // preferring that object's name to the one just read. "nil" in any case stores
                   // an empty name, meaning no analyzer.
                   o.SetSyntAnalyzer(nullptr);
                   // Linked by name once the whole file is read.
                   o.SetSyntAnalyzerName(lexutf::EqualsIgnoringAsciiCase(v.Ident, "nil") ? std::string() : v.Ident);
                 }});
    p.push_back(BoolProp<T>("FromTextBegin", PALIMPA_GET(FromTextBegin()), PALIMPA_SET(SetFromTextBegin(v)), false));
    p.push_back(BoolProp<T>("ToTextEnd", PALIMPA_GET(ToTextEnd()), PALIMPA_SET(SetToTextEnd(v)), false));
    p.push_back(BoolProp<T>("IncludeBounds", PALIMPA_GET(IncludeBounds()), PALIMPA_SET(SetIncludeBounds(v)), false));
    return p;
  }();
  return props;
}

const TProps<TvdCodeTemplate>& CodeTemplateProps() {
  static const TProps<TvdCodeTemplate> props = [] {
    using T = TvdCodeTemplate;
    TProps<T> p;
    // A template's properties are plain fields, so the lambdas read and assign them directly where
    // the other tables call accessors.
    p.push_back(Str8Prop<T>(
        "Name", [](const T& o) { return o.Name; }, [](T& o, std::string v) { o.Name = v; }));
    p.push_back(Str8Prop<T>(
        "Description", [](const T& o) { return o.Description; }, [](T& o, std::string v) { o.Description = v; }));
    // Here `false, true` means a default of false that is nevertheless always written.
    p.push_back(BoolProp<T>(
        "Advanced", [](const T& o) { return o.Advanced; }, [](T& o, bool v) { o.Advanced = v; }, false, true));
    p.push_back(StrListProp<T>(
        "Code.Strings", [](const T& o) { return o.Code; },
        [](T& o, std::vector<std::string> v) { o.Code = std::move(v); }));
    return p;
  }();
  return props;
}

// Makes the row for a collection owned by the definition. `table` is a function pointer called
// only while reading or writing, so an item table is not built until it is first needed.
template <class TItem>
TProp<TvdSyntAnalyzer> SyntCollectionProp(const char* name, TSyntCollectionOf<TItem>& (TvdSyntAnalyzer::*get)(),
                                          const TProps<TItem>& (*table)()) {
  return {name,
          [=](const TvdSyntAnalyzer& d, TTextFormWriter& w, const std::string& n) {
            // The accessors passed in are the non-const ones, so that one pointer serves both
            // directions. The cast is there only to call it; WriteCollection then takes the
            // collection as const.
            auto& collection = (const_cast<TvdSyntAnalyzer&>(d).*get)();
            WriteCollection<TItem, TSyntCollectionOf<TItem>>(
                collection, w, n, table(),
                [](const TSyntCollectionOf<TItem>& c, int i) -> const TItem* { return c.Items(i); });
          },
          [=](TvdSyntAnalyzer& d, const TTextFormValue& v, TReadContext& ctx) {
            // Goes through ReadCollection, so all the changes to the collection fall between its
            // BeginUpdate and EndUpdate.
            ReadCollection<TItem, TSyntCollectionOf<TItem>>((d.*get)(), v, table(),
                                                            [](TSyntCollectionOf<TItem>& c) { return c.Add(); }, ctx);
          }};
}

// The top table, whose rows lead to all the others. Styles are written before the rules, which
// refer to them by name, but reading does not depend on that order because the rules store the
// names as text.
const TProps<TvdSyntAnalyzer>& DefinitionProps() {
  static const TProps<TvdSyntAnalyzer> props = [] {
    using T = TvdSyntAnalyzer;
    TProps<T> p;
    p.push_back(IntProp<T>("Tag", PALIMPA_GET(Tag()), PALIMPA_SET(SetTag(v)), 0));
    p.push_back(SyntCollectionProp<TvdSyntaxFormat>("Formats", &T::Formats, StyleProps));
    p.push_back(SyntCollectionProp<TvdTokenRule>("TokenRules", &T::TokenRules, TokenRuleProps));
    p.push_back(SyntCollectionProp<TvdTagBlockCondition>("BlockRules", &T::BlockRules, BlockRuleProps));
    // TvdCodeTemplates is passed as a collection type of its own, not as a TSyntCollectionOf, so
    // its row is spelled out. As with the conditions, the kind is checked before Clear and there
    // is no update bracket.
    p.push_back({"CodeTemplates",
                 [](const T& d, TTextFormWriter& w, const std::string& n) {
                   WriteCollection<TvdCodeTemplate, TvdCodeTemplates>(
                       d.CodeTemplates(), w, n, CodeTemplateProps(),
                       [](const TvdCodeTemplates& c, int i) { return c.Items(i); });
                 },
                 [](T& d, const TTextFormValue& v, TReadContext& ctx) {
                   if (v.Kind != TTextFormValue::vkCollection) throw TBadValue{};
                   d.CodeTemplates().Clear();
                   for (const TTextFormObject& item : v.Items)
                     ReadProperties(*d.CodeTemplates().Add(), item.Properties, CodeTemplateProps(), ctx);
                 }});
    p.push_back(SyntCollectionProp<TvdSubAnalyzerRule>("SubAnalyzers", &T::SubAnalyzers, SubLexerRuleProps));
    p.push_back(StrListProp<T>("SampleText.Strings", PALIMPA_GET(SampleText()), PALIMPA_SET(SetSampleText(v))));
    p.push_back(
        StrListProp<T>("TokenTypeNames.Strings", PALIMPA_GET(TokenTypeNames()), PALIMPA_SET(SetTokenTypeNames(v))));
    p.push_back(Str16Prop<T>("Gramma.Gramma", PALIMPA_GET(GrammaText()), PALIMPA_SET(SetGrammaText(v))));
    p.push_back(Str8Prop<T>("MarkedBlockStyle", PALIMPA_GET(MarkedBlockStyle()), PALIMPA_SET(SetMarkedBlockStyle(v))));
    p.push_back(Str8Prop<T>("SearchMatchStyle", PALIMPA_GET(SearchMatchStyle()), PALIMPA_SET(SetSearchMatchStyle(v))));
    p.push_back(Str8Prop<T>("CurrentLineStyle", PALIMPA_GET(CurrentLineStyle()), PALIMPA_SET(SetCurrentLineStyle(v))));
    p.push_back(Str8Prop<T>("DefaultStyleName", PALIMPA_GET(DefaultStyleName()), PALIMPA_SET(SetDefaultStyleName(v))));
    p.push_back(
        Str8Prop<T>("CollapseStyleName", PALIMPA_GET(CollapseStyleName()), PALIMPA_SET(SetCollapseStyleName(v))));
    p.push_back(Str8Prop<T>("Extentions", PALIMPA_GET(Extentions()), PALIMPA_SET(SetExtentions(v))));
    p.push_back(Str8Prop<T>("LexerName", PALIMPA_GET(LexerName()), PALIMPA_SET(SetLexerName(v))));
    p.push_back(BoolProp<T>("SkipSpaces", PALIMPA_GET(SkipSpaces()), PALIMPA_SET(SetSkipSpaces(v)), true));
    p.push_back(IntProp<T>("FullRefreshSize", PALIMPA_GET(FullRefreshSize()), PALIMPA_SET(SetFullRefreshSize(v)), 0));
    p.push_back(StrListProp<T>("Notes.Strings", PALIMPA_GET(Notes()), PALIMPA_SET(SetNotes(v))));
    p.push_back(BoolProp<T>("Internal", PALIMPA_GET(Internal()), PALIMPA_SET(SetInternal(v)), false));
    p.push_back(BoolProp<T>("RestartFromLineStart", PALIMPA_GET(RestartFromLineStart()),
                            PALIMPA_SET(SetRestartFromLineStart(v)), false));
    p.push_back(BoolProp<T>("ParseEndOfLine", PALIMPA_GET(ParseEndOfLine()), PALIMPA_SET(SetParseEndOfLine(v)), false));
    p.push_back(Str16Prop<T>("LineComment", PALIMPA_GET(LineComment()), PALIMPA_SET(SetLineComment(v))));
    // No default is compared, so the character set is written for every definition. Reading
    // accepts a name or a number from 0 to 255.
    p.push_back(
        {"Charset",
         [](const T& d, TTextFormWriter& w, const std::string& n) { w.Property(n, CharsetToIdent(d.Charset())); },
         [](T& d, const TTextFormValue& v, TReadContext&) { d.SetCharset(ReadCharset(v)); }});
    p.push_back(BoolProp<T>("AlwaysSyncBlockAnal", PALIMPA_GET(AlwaysSyncBlockAnal()),
                            PALIMPA_SET(SetAlwaysSyncBlockAnal(v)), false));
    // The defaults of both delays come from the class's own constants, so a change there also
    // changes when the lines are left out. Texts without the lines hold no number of their own.
    p.push_back(WordProp<T>("IdleAppendDelay", PALIMPA_GET(IdleAppendDelay()), PALIMPA_SET(SetIdleAppendDelay(v)),
                            T::cDefaultIdleAppendDelay));
    p.push_back(WordProp<T>("IdleAppendDelayInit", PALIMPA_GET(IdleAppendDelayInit()),
                            PALIMPA_SET(SetIdleAppendDelayInit(v)), T::cDefaultIdleAppendDelayInit));
    p.push_back(EventProp<T>("OnChange", &T::OnChangeName));
    p.push_back(EventProp<T>("OnGetCollapseRange", &T::OnGetCollapseRangeName));
    p.push_back(EventProp<T>("OnCloseTextRange", &T::OnCloseTextRangeName));
    p.push_back(EventProp<T>("OnParseToken", &T::OnParseTokenName));
    return p;
  }();
  return props;
}

#undef PALIMPA_GET
#undef PALIMPA_SET

}  // namespace

// The rows write only the properties, so whatever surrounds them in the text is up to the caller.
void WriteDefinitionProperties(const TvdSyntAnalyzer& definition, TTextFormWriter& writer) {
  WriteProperties(definition, writer, DefinitionProps());
}

// Applies the lines on top of the definition's present state: collections named in the text are
// replaced, and properties it does not mention are kept. For a result that depends on the text
// alone, pass a newly made definition. If an unhandled error throws, the lines read before it stay
// applied.
void ReadDefinitionProperties(TvdSyntAnalyzer& definition, const TTextFormObject& object,
                              TLoadableComponent& errorTarget) {
  TReadContext ctx(errorTarget);
  ReadProperties(definition, object.Properties, DefinitionProps(), ctx);
}

}  // namespace palimpa
