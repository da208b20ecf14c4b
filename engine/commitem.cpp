/*
 * Defines the constructor and destructor where both job classes are included, since destroying a
 * unique_ptr needs the complete type.
 */
#include "engine/commitem.h"

#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"

tCommItem::tCommItem() = default;
tCommItem::~tCommItem() = default;
