#include "Classes/GUIUtilities/ACContainer.h"

FW_DEFINE_CLASS(ACContainer, AVContainer, fw::NotArchivable)
