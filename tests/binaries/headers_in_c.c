/* The public headers must serve a C caller too. Their layout assertions are checked as this compiles. */
#include <sivo/abi.h>
#include <sivo/blocks.h>
#include <sivo/constants.h>
#include <sivo/errors.h>
#include <sivo/extended.h>
#include <sivo/host.h>
#include <sivo/sivo.h>
