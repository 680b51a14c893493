// Raw keys and their translation. With bit 0 of DVPRINTKEYRAW both are logged on standard error.
#pragma once

namespace dv {

// As keyboard::read.
int dvgGetCharFromDriver(int timeout_ms);

// The INKEY code of a raw code, by the key map and else by the standard table; 0 for none.
int dv_inputmap(int raw);

}  // namespace dv
