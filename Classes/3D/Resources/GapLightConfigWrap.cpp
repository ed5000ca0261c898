/*
 * Defines the configuration wrapper's platform class, marked as not archivable.
 */
#include "Classes/3D/Resources/GapLightConfigWrap.h"

FW_DEFINE_CLASS(GapLightConfigWrap, fw::Object, fw::NotArchivable)
