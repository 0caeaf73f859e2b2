// The certificates that secure sockets trust: those that `the sslCertificates` names, one file or folder a line, or
// when it is empty the system's store.

#pragma once

#include "platform/ssl_library.h"

VxTrustedCertificates VxSocketsTrustedCertificates();
