#pragma once

// The telegram tables of the raw INS log as X-macros, written from the table pelkor_layouts.txt when
// the build is configured (pelkor_layouts.cmake), so that one description gives the records, their
// field tables and the one decoder that reads them, the size check of the validation and the
// parser's dispatch (see pelkor_records.h, pelkor_frame.cpp and pelkor_parser.h). Offsets are checked
// against the field types at compile time.
//
// PELKOR_LAYOUT_<layout>(F, A): the payload fields of one layout in frame order, F(offset, type, name)
// a scalar field, A(offset, type, name, count) a fixed array; every field is big-endian on the wire,
// the checksum follows the last field.
// PELKOR_LAYOUTS(L): every layout, L(layout, record name without the _S_ prefix, name of frame byte 3).
// PELKOR_TELEGRAMS(T, TV): every telegram the decoder knows, in handler order, T(handler name after
// F_on, id, version, size, checksum, implied INS generation, layout). The FogAcc row stands for every
// value of byte 3. OrvikConfiguration (TV) is variable-size: size 0, no layout, and its handler also
// receives the frame length. Layout None: no decoder.
//
// A new telegram kind is a layout and a telegram row of the table; its consumers override the handler
// that the row gives the parser.

#include "pelkor_layout_table.h"
