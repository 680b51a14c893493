// Whether a browse over the current work area stands where no move of it comes back.
#pragma once

namespace dv::browse {

// Whether the moves pass over the current record: it is deleted while SET DELETED is on, or it fails the filter. A
// browse that showed such a record on a row would reach another one there by its moves, and write that.
bool on_hidden_record();

}  // namespace dv::browse
