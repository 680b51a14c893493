#include <span>
#include <string_view>

#include "builtins/settings/key_names.h"
#include "core/keyboard/keys.h"

namespace dv {
namespace {

struct Entry {
  int32_t code;
  const char* name;
};

constexpr Entry kEditingKeys[] = {{5, "CursorUp"},   {24, "CursorDown"}, {19, "CursorLeft"}, {4, "CursorRight"},
                                  {18, "PageUp"},    {3, "PageDown"},    {1, "Home"},        {6, "End"},
                                  {26, "Ctrl+Left"}, {2, "Ctrl+Right"},  {31, "Ctrl+PgUp"},  {30, "Ctrl+PgDn"},
                                  {29, "Ctrl+Home"}, {23, "Ctrl+End"},   {22, "Insert"},     {7, "Delete"},
                                  {8, "BackSpace"},  {9, "Tab"},         {271, "Shift+Tab"}, {13, "Return"},
                                  {13, "Enter"},     {27, "Escape"},     {32, "Space"}};

constexpr Entry kModifiedKeys[] = {
    {10, "Ctrl+Return"},    {379, "Ctrl+PrtScr"},    {309, "Ctrl+?"},       {402, "Ctrl+Insert"},
    {403, "Ctrl+Delete"},   {127, "Ctrl+BackSpace"}, {404, "Ctrl+Tab"},     {397, "Ctrl+CursUp"},
    {401, "Ctrl+CursDown"}, {418, "Alt+Insert"},     {419, "Alt+Delete"},   {270, "Alt+BackSpace"},
    {421, "Alt+Tab"},       {284, "Alt+Return"},     {387, "Alt+="},        {257, "Alt+Escape"},
    {408, "Alt+CursUp"},    {416, "Alt+CursDown"},   {411, "Alt+CursLeft"}, {413, "Alt+CursRight"},
    {407, "Alt+Home"},      {415, "Alt+End"},        {409, "Alt+PgUp"},     {417, "Alt+PgDown"}};

constexpr Entry kKeypadAndSystemKeys[] = {{422, "Alt+grey:Ret"},
                                          {399, "Ctrl+grey:5"},
                                          {405, "Ctrl+grey:/"},
                                          {406, "Ctrl+grey:*"},
                                          {398, "Ctrl+grey:-"},
                                          {400, "Ctrl+grey:+"},
                                          {5, "Alt+grey:5"},
                                          {420, "Alt+grey:/"},
                                          {311, "Alt+grey:*"},
                                          {330, "Alt+grey:-"},
                                          {334, "Alt+grey:+"},
                                          {43, "+"},
                                          {45, "-"},
                                          {505, "Pause"},
                                          {506, "Print"},
                                          {601, "SysReq"}};

constexpr Entry kMouseEvents[] = {
    {1001, "Mouse:Move"},           {1002, "Mouse:LeftDown"},       {1003, "Mouse:LeftRelease"},
    {1004, "Mouse:RightDown"},      {1005, "Mouse:RightRelease"},   {1006, "Mouse:LeftDouble"},
    {1007, "Mouse:RightDouble"},    {1008, "Mouse:MidDown"},        {1009, "Mouse:MidRelease"},
    {1010, "Mouse:MidDouble"},      {1011, "Mouse:Wheel"},          {1012, "Shift+Mouse:LeftDown"},
    {1013, "Shift+Mouse:LeftRel"},  {1018, "Shift+Mouse:MidDown"},  {1019, "Shift+Mouse:MidRel"},
    {1014, "Shift+Mouse:RightDwn"}, {1015, "Shift+Mouse:RightRel"}, {1022, "Ctrl+Mouse:LeftDown"},
    {1023, "Ctrl+Mouse:LeftRel"},   {1028, "Ctrl+Mouse:MidDown"},   {1029, "Ctrl+Mouse:MidRel"},
    {1024, "Ctrl+Mouse:RightDown"}, {1025, "Ctrl+Mouse:RightRel"},  {1032, "Alt+Mouse:LeftDown"},
    {1033, "Alt+Mouse:LeftRel"},    {1038, "Alt+Mouse:MidDown"},    {1039, "Alt+Mouse:MidRelease"},
    {1034, "Alt+Mouse:RightDown"},  {1035, "Alt+Mouse:RightRel"},   {425, "Alt+Space"},
    {1041, "Mouse:WheelUp"},        {1042, "Shift+Mouse:WheelUp"},  {1043, "Ctrl+Mouse:WheelUp"},
    {1044, "Alt+Mouse:WheelUp"},    {1051, "Mouse:WheelDown"},      {1052, "Shift+Mouse:WheelDown"},
    {1053, "Ctrl+Mouse:WheelDown"}, {1054, "Alt+Mouse:WheelDown"}};

// The codes of F1 to F20 count down in three runs.
struct FunctionKeys {
  const char* prefix;
  int32_t f1, f2, f11, f13;

  int32_t code(int number) const {
    if (number >= 13) return f13 - (number - 13);
    if (number >= 11) return f11 - (number - 11);
    return number == 1 ? f1 : f2 - (number - 2);
  }
};

constexpr int kFunctionKeyCount = 20;
constexpr FunctionKeys kFunctionKeys[] = {{"F", 28, -1, -40, -53},
                                          {"Shift+F", -10, -11, -42, -63},
                                          {"Ctrl+F", -20, -21, -44, -73},
                                          {"Alt+F", -30, -31, -46, -83}};

constexpr int32_t kAltOne = 376;

}  // namespace

std::vector<KeyName> default_key_names() {
  std::vector<KeyName> names;
  const auto add_all = [&](std::span<const Entry> entries) {
    for (const Entry& entry : entries) names.push_back({entry.code, entry.name});
  };

  add_all(kEditingKeys);
  for (const FunctionKeys& keys : kFunctionKeys) {
    for (int n = 1; n <= kFunctionKeyCount; ++n) names.push_back({keys.code(n), keys.prefix + std::to_string(n)});
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) names.push_back({key::ctrl(letter), std::string("Ctrl+") + letter});
  for (char letter = 'A'; letter <= 'Z'; ++letter) names.push_back({key::alt(letter), std::string("Alt+") + letter});
  for (int32_t code = kAltOne; char digit : std::string_view("1234567890"))
    names.push_back({code++, std::string("Alt+") + digit});
  add_all(kModifiedKeys);
  add_all(kKeypadAndSystemKeys);
  add_all(kMouseEvents);
  return names;
}

}  // namespace dv
