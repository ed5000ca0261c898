/*
 * Supplies the class definition for a float box whose methods are all inline.
 */
#include "Classes/Base/MyValue_Float.h"

FW_DEFINE_CLASS(MyValue_Float, fw::Object, fw::NotArchivable)
