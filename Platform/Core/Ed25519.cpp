#include "Platform/Core/Ed25519.h"

#include <QtCore/QFile>
#include <openssl/evp.h>

#include <memory>

namespace fw {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

const unsigned char* bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

}  // namespace

bool Ed25519::verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    if (publicKey.size() != KeyLength || signature.size() != SignatureLength)
        return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), size_t(publicKey.size())));
    Context ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), bytes(signature), size_t(signature.size()), bytes(message),
                            size_t(message.size())) == 1;
}

bool Ed25519::verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return verify(f.readAll(), signature, publicKey);
}

QByteArray Ed25519::sign(const QByteArray& message, const QByteArray& privateKey)
{
    if (privateKey.size() != KeyLength)
        return {};
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes(privateKey), size_t(privateKey.size())));
    Context ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray out(SignatureLength, '\0');
    size_t length = size_t(out.size());
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, bytes(message),
                       size_t(message.size())) != 1)
        return {};
    out.resize(qsizetype(length));
    return out;
}

QByteArray Ed25519::publicKeyForPrivateKey(const QByteArray& privateKey)
{
    if (privateKey.size() != KeyLength)
        return {};
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes(privateKey), size_t(privateKey.size())));
    if (!key)
        return {};
    QByteArray out(KeyLength, '\0');
    size_t length = size_t(out.size());
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(out.data()), &length) != 1)
        return {};
    return out;
}

}  // namespace fw
