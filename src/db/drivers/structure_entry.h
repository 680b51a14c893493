#pragma once

namespace dv {

// The elements of one field's entry in a structure array. The message `fieldinfo` takes the same numbers.
enum StructureItem { kFieldName = 1, kFieldType, kFieldLength, kFieldDecimals };

}  // namespace dv
