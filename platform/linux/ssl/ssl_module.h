// The parts of the module that links the SSL library.

#pragma once

#include "platform/ssl_library.h"

#include <openssl/evp.h>
#include <string>

// The library's reason for its first queued error, or nothing; the queue is left empty.
std::string VxSslTakeReason();

// A cipher of the module's own library context, which holds the legacy ciphers as well, so that TLS keeps the
// system's settings. The name may be any the library knows. Null when there is none.
EVP_CIPHER* VxSslFetchCipher(std::string_view name);

VxCipherOutcome VxSslCrypt(const VxCipherRequest& request, std::string& output, std::string& reason);
bool VxSslRsa(const VxRsaRequest& request, std::string& output, std::string& error);
std::vector<std::string> VxSslCipherNames();
std::unique_ptr<VxTlsConnection> VxSslConnect(int descriptor, const VxTlsOptions& options, std::string& error);
