// The browse and its columns: the instance variables that the base classes, the terminal engine and the readers share.
#pragma once

#include "core/runtime.h"

namespace dv::browse {

// Of `_TBrowse`. The terminal subclass reads and writes them directly.
inline constexpr Ivar kRectFgColour{"_cr_fg_col"}, kRectBgColour{"_cr_bg_col"};
inline constexpr Ivar kRectTop{"_cr_top"}, kRectLeft{"_cr_left"}, kRectBottom{"_cr_bottom"}, kRectRight{"_cr_right"};
inline constexpr Ivar kFirstColumn{"_fcol"}, kCopyWindow{"_owindow"}, kOldRow{"_irowsave"}, kState{"_n_stable"};
inline constexpr Ivar kDataRow{"_idatarow"}, kGuiColours{"acolorspec"}, kHideSave{"ahidesave"}, kInitSave{"ainitsave"};
inline constexpr Ivar kFontSpec{"aofontspec"}, kColumns{"aotbcolumn"}, kKeys{"asetkey"}, kStyles{"asetstyle"};
inline constexpr Ivar kAutoLite{"autolite"}, kDataChangeBlock{"bdatachang"}, kGoBottomBlock{"bgobottomb"};
inline constexpr Ivar kGoTopBlock{"bgotopbloc"}, kHandler{"bhandler"}, kSkipBlock{"bskipblock"};

// The text of error 346 when a skip block leaves something else in its browse parameter.
inline constexpr const char* kSkipOverwritten =
    "The Tbrowse object was overwritten in Tbrowse:SkipBlock;Note: Tbrowse passes two arguments to the skipper,     "
    ";<numberToSkip> and <objTbrowse>. If you are using local;code block variables in the parameter list (for "
    "example;<var1> and <var2> ), specify the codeblock as e.g.     ;oTbr:SkipBlock := {|num,obj, var1,var2| .... }";
inline constexpr Ivar kBorder{"cborder"}, kColours{"ccolorspec"}, kColSep{"ccolsep"}, kFootSep{"cfootsep"};
inline constexpr Ivar kHeadSep{"cheadsep"}, kMessage{"cmessage"}, kToolTip{"ctooltip"};
inline constexpr Ivar kTop{"itop"}, kLeft{"ileft"}, kBottom{"ibottom"}, kRight{"iright"};
inline constexpr Ivar kColAdjust{"icoladjust"}, kColCount{"icolcount"}, kColPos{"icolpos"}, kUpdateCount{"idbfupdate"};
inline constexpr Ivar kFreeze{"ifreeze"}, kLeftVisible{"ileftvisib"}, kRightVisible{"irightvisi"};
inline constexpr Ivar kLineCursor{"ilinecurso"}, kRowCount{"irowcount"}, kRowPos{"irowpos"}, kUsers{"iusers"};
inline constexpr Ivar kCanAppendFlag{"lcanappend"}, kColSepEof{"lcolsepeof"}, kDataChanged{"ldatachang"};
inline constexpr Ivar kGuiGrid{"lguigrid"}, kHitBottom{"lhitbottom"}, kHitTop{"lhittop"}, kVisible{"lisvisible"};
inline constexpr Ivar kMouseOn{"lmouseon"}, kReadOnly{"lreadonly"}, kStable{"lstable"}, kTrim{"ltrim"};
inline constexpr Ivar kRefreshInterval{"nautorefre"}, kTimeout{"ntimeout"};
inline constexpr Ivar kExitState{"exitstate"}, kGetEnabled{"getenabled"}, kCanAppend{"canappend"};
inline constexpr Ivar kIncrementalSearch{"incrsearch"}, kOnUpdate{"onupdate"}, kUpdated{"updated"};
inline constexpr Ivar kSelectedColumn{"selectedco"}, kSelectedRecord{"selectedre"}, kSelectedRow{"selectedro"};
inline constexpr Ivar kSelectedValue{"selectedva"}, kUserArray{"userarray"}, kUserArrayRow{"userarrayp"};

// Of `_TbColumn`.
inline constexpr Ivar kDefColour{"adefcolor"}, kBlock{"bblock"}, kColourBlock{"bcolorbloc"}, kPicture{"cpicture"};
inline constexpr Ivar kHeading{"cheading"}, kFooting{"cfooting"}, kHeadColour{"cheadcolor"};
inline constexpr Ivar kWidth{"iwidthchar"}, kParent{"oparent"}, kPosition{"icolpos"};
// A column's own separators share their names with the browse's: kColSep, kHeadSep, kFootSep.

// What the members take for a character value (VALTYPE "C"): a memo is none.
inline constexpr Rule kCharacter{Type::text, false, -std::numeric_limits<double>::infinity(),
                                 [](Value, Value v) { return v.type() != Type::memo; }};

// The answers of `applykey`, and what the readers do with them.
enum KeyAnswer : int { kKeyLeave = -1, kKeyHandled = 0, kKeyTryTraps = 1, kKeyToReader = 2 };

// The code that `hittest` answers for a data cell.
inline constexpr int kHitDataCell = -5121;

// The codes that `onupdate` is evaluated with.
enum UpdateCode : int { kAppended = 1, kEdited = 2, kEditedAfterAppend = 3 };

// Defined by the files of the base class, each for its own members.
void define_key_table(Class& c);
void define_properties(Class& c);
void define_column_moves(Class& c);
void define_auto_refresh(Class& c);
void define_gui_colours(Class& c);
void define_mouse(Class& c);

}  // namespace dv::browse
