// The natives of the two OS classes, each its row of the native table run
// through its template.
#include <com_vyx_kiv_eswt_OS.h>
#include <com_vyx_kiv_r7kt_OS.h>

#include "nativetable.h"
#include "nativetemplates.h"

KIV_TEMPLATE_NATIVES(KIV_DEFINE_NATIVE)
