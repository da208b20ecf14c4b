#pragma once
// The post of a row the register cannot hold is refused with the reason (naming the field),
// as the send would refuse it.
namespace kit { class DataTable; }

void RefuseRowTheRegisterCannotHold(kit::DataTable& DataSet);
