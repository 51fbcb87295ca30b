// SHA-256 through the system's cryptographic library (OpenSSL's libcrypto).
#include "framework/Sha256.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace mcost::inline framework {

namespace {

// Lets unique_ptr release the OpenSSL context through its own free function, also when the TDigest
// constructor throws after allocating it.
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

class TDigest {
 public:
  TDigest() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
      throw std::runtime_error("SHA-256 is not available from the cryptographic library");
    }
  }
  void Add(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(context_.get(), data, size) != 1) throw std::runtime_error("SHA-256 update failed");
  }
  // Finalising ends the digest, so Hex is called once, after the last Add.
  std::string Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) throw std::runtime_error("SHA-256 failed");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(std::size_t{2} * length);
    for (unsigned int i = 0; i < length; ++i) {
      // High half of the byte first: 0x3a gives '3', then 'a'.
      text += kDigits[digest[i] >> 4];
      text += kDigits[digest[i] & 0x0f];
    }
    return text;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, ContextFree> context_;
};

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  TDigest digest;
  digest.Add(bytes.data(), bytes.size());
  return digest.Hex();
}

std::string Sha256FileHex(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + path + "': " + std::strerror(errno));
  TDigest digest;
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and makes the stream fail, yet its bytes count: 70000
    // bytes are added as 65536 and then 4464.
    if (in.gcount() > 0) digest.Add(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // End of file and a read error both end the loop; badbit marks the error, so a partial digest is
  // not returned.
  if (in.bad()) throw std::runtime_error("cannot read '" + path + "'");
  return digest.Hex();
}

}  // namespace mcost::inline framework
