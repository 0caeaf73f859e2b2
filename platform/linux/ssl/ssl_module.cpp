// The module's one export.

#include "platform/linux/ssl/ssl_module.h"

namespace {

// Holds no state of its own: each override hands its arguments unchanged to a free function of the
// module and returns its answer.
class VxOpenSslLibrary final : public VxSslLibrary {
public:
    VxCipherOutcome crypt(const VxCipherRequest& request, std::string& output, std::string& reason) override
    {
        return VxSslCrypt(request, output, reason);
    }
    bool rsa(const VxRsaRequest& request, std::string& output, std::string& error) override
    {
        return VxSslRsa(request, output, error);
    }
    std::vector<std::string> cipherNames() override { return VxSslCipherNames(); }
    std::unique_ptr<VxTlsConnection> connect(int descriptor, const VxTlsOptions& options, std::string& error) override
    {
        return VxSslConnect(descriptor, options, error);
    }
};

} // namespace

extern "C" [[gnu::visibility("default")]] VxSslLibrary* VxSslModuleCreate()
{
    // Built on the first call and shared by every later one; it stays the module's, so callers
    // must not delete it.
    static VxOpenSslLibrary library;
    return &library;
}
