// The editing engine of a Get. `caller` names the method in the warnings.
#pragma once

#include <optional>

#include "forms/get/get.h"

namespace dv {

// ---- Preparing ----

enum class Occasion { display, focus, reset };

// Gives unusable members their defaults. False after an error that cannot be mended so.
bool dvi_g_check_object(Get self, Occasion occasion);

// Builds buffer and mask from the variable and the PICTURE. A reset keeps the focus, the exit state, the changed flag
// and the original value. False when the variable cannot be read, has no text, or lies off the screen.
bool dvi_g_init_object(Get self, Occasion occasion, const char* caller);

void dvi_g_selected_color(Get self);

// ---- Showing ----

enum class Showing {
  current,   // the buffer with the focus, the variable without
  buffer,    // without the focus, the original value
  variable,  // through the PICTURE
};

// The column just right of the text that a Get showed last.
inline double last_get_end_column = 0;

void dvi_g_display(Get self, Showing what, const char* caller);
// How much of a text of this length the field shows.
int dvi_g_display_width(Get self, int length);

enum class Scrolling { when_needed, recentre };
// Moves the editing position. True when another part of the buffer is to be shown.
bool dvi_g_setnewpos(Get self, int pos, Scrolling scrolling = Scrolling::when_needed);
void dvi_g_setcursor(Get self);
void dvi_g_set1steditable(Get self);

// ---- Typing ----

// What a position with this mask code makes of a typed character; 0 when it refuses it.
char dvi_g_convert_char(char c, char code, Get self);

struct Typed {
  int taken = 0;
  int position = 0;  // for the cursor
  bool ran_over = false;
};

// They change the buffer from the editing position on, and neither move that nor draw.
Typed dvi_get_insert(Get self, std::string_view characters);
Typed dvi_get_overstrike(Get self, std::string_view characters);

// ---- From buffer to value ----

// Sets `baddate` and `emptydate` of a date Get.
void dvi_g_recheck_date(Get self);
void dvi_g_fit_mask(Get self, int length);

// NIL after an error. The variable is not written.
Value block2var(Get self);

}  // namespace dv
