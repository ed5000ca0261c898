#pragma once
// Ed25519 signatures (RFC 8032) over OpenSSL's libcrypto: raw 32-byte keys, 64-byte signatures.
// Used to check downloaded payloads against a public key before anything in them is used.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace fw {

class Ed25519 {
public:
    static constexpr int KeyLength = 32;
    static constexpr int SignatureLength = 64;

    // True only for a well-formed key and signature that match the message. A key or a signature's
    // R that is not a canonical encoding, or a point of small order, is refused.
    static bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);
    // True for a key verify would accept: the canonical encoding of a point not of small order.
    static bool isUsablePublicKey(const QByteArray& publicKey);
    // The file's bytes checked as above; false when it cannot be read.
    static bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey);

    // For release tools and tests: a signature made with a private key (the 32-byte seed), empty on error.
    static QByteArray sign(const QByteArray& message, const QByteArray& privateKey);
    static QByteArray publicKeyForPrivateKey(const QByteArray& privateKey);
};

}  // namespace fw
