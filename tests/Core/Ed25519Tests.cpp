// Ed25519: the RFC 8032 test vector, and what must be refused.
#include "Platform/Core/Ed25519.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <vector>

using fw::Ed25519;

namespace {
// RFC 8032, section 7.1, test 2.
const QByteArray seed = QByteArray::fromHex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
const QByteArray publicKey = QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const QByteArray message = QByteArray::fromHex("72");
const QByteArray signature = QByteArray::fromHex(
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
    "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
}  // namespace

TEST(Ed25519, MatchesTheStandardVector)
{
    EXPECT_EQ(Ed25519::publicKeyForPrivateKey(seed), publicKey);
    EXPECT_EQ(Ed25519::sign(message, seed), signature);
    EXPECT_TRUE(Ed25519::verify(message, signature, publicKey));
}

TEST(Ed25519, RefusesWhatDoesNotMatch)
{
    QByteArray flipped = signature;
    flipped[10] = char(flipped[10] ^ 1);
    const QByteArray otherKey = Ed25519::publicKeyForPrivateKey(QByteArray(32, '\x07'));
    EXPECT_FALSE(Ed25519::verify(message, flipped, publicKey));
    EXPECT_FALSE(Ed25519::verify("s", signature, publicKey));
    EXPECT_FALSE(Ed25519::verify(message, signature, otherKey));
    EXPECT_FALSE(Ed25519::verify(message, signature.left(63), publicKey));
    EXPECT_FALSE(Ed25519::verify(message, QByteArray(), publicKey));
    EXPECT_FALSE(Ed25519::verify(message, signature, publicKey.left(31)));
    EXPECT_TRUE(Ed25519::sign(message, QByteArray(5, 'x')).isEmpty());
}

TEST(Ed25519, ChecksAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("payload");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'p'));
    f.close();
    const QByteArray sig = Ed25519::sign(QByteArray(100000, 'p'), seed);
    EXPECT_TRUE(Ed25519::verifyFile(path, sig, publicKey));
    EXPECT_FALSE(Ed25519::verifyFile(dir.filePath("missing"), sig, publicKey));
}

namespace {
QByteArray fromHex(const char* hex) { return QByteArray::fromHex(hex); }

// The neutral point, points of small order, and other spellings of points.
struct DegenerateKey {
    const char* what;
    QByteArray key;
};
const std::vector<DegenerateKey>& degenerateKeys()
{
    static const std::vector<DegenerateKey> keys = {
        {"neutral point", fromHex("0100000000000000000000000000000000000000000000000000000000000000")},
        {"order 2", fromHex("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f")},
        {"order 4", fromHex("0000000000000000000000000000000000000000000000000000000000000000")},
        {"order 4, negative", fromHex("0000000000000000000000000000000000000000000000000000000000000080")},
        {"order 8", fromHex("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05")},
        {"order 8, other", fromHex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a")},
        {"neutral point as p + 1", fromHex("eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f")},
        {"neutral point, negative zero", fromHex("0100000000000000000000000000000000000000000000000000000000000080")},
        {"not on the curve", fromHex("0200000000000000000000000000000000000000000000000000000000000000")},
    };
    return keys;
}

// What OpenSSL alone says of a signature, without the checks of the points.
bool libraryAccepts(const QByteArray& message, const QByteArray& sig, const QByteArray& key)
{
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, k, 32);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = pkey && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.constData()), 64,
                                     reinterpret_cast<const unsigned char*>(message.constData()),
                                     size_t(message.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}
}  // namespace

TEST(Ed25519, RefusesDegenerateKeysWhateverTheSignature)
{
    EXPECT_TRUE(Ed25519::isUsablePublicKey(publicKey));
    EXPECT_TRUE(Ed25519::isUsablePublicKey(Ed25519::publicKeyForPrivateKey(QByteArray(32, '\x07'))));
    // R the neutral point and S zero: [S]B = R + [k]A holds for any message when A is of small order.
    const QByteArray forged = degenerateKeys()[0].key + QByteArray(32, '\0');
    for (const DegenerateKey& k : degenerateKeys()) {
        SCOPED_TRACE(k.what);
        EXPECT_FALSE(Ed25519::isUsablePublicKey(k.key));
        EXPECT_FALSE(Ed25519::verify("any update", forged, k.key));
        EXPECT_FALSE(Ed25519::verify("any update", k.key + QByteArray(32, '\0'), k.key));
    }
    EXPECT_TRUE(libraryAccepts("any update", forged, degenerateKeys()[0].key)) << "the case shows nothing";
}

TEST(Ed25519, RefusesASignatureWhoseRIsOfSmallOrder)
{
    // With the private scalar a known, R the neutral point and S = k a (mod L) make an equation
    // that holds, though no signer would ever choose such an R.
    unsigned char h[64];
    SHA512(reinterpret_cast<const unsigned char*>(seed.constData()), 32, h);
    h[0] &= 248;
    h[31] &= 127;
    h[31] |= 64;
    const QByteArray R = degenerateKeys()[0].key;
    QByteArray hashed = R + publicKey + message;
    unsigned char k[64];
    SHA512(reinterpret_cast<const unsigned char*>(hashed.constData()), size_t(hashed.size()), k);
    BN_CTX* ctx = BN_CTX_new();
    BIGNUM* a = BN_lebin2bn(h, 32, nullptr);
    BIGNUM* kk = BN_lebin2bn(k, 64, nullptr);
    BIGNUM* L = nullptr;
    BN_hex2bn(&L, "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed");
    BIGNUM* S = BN_new();
    BN_mod_mul(S, kk, a, L, ctx);
    QByteArray s(32, '\0');
    BN_bn2lebinpad(S, reinterpret_cast<unsigned char*>(s.data()), 32);
    BN_free(S);
    BN_free(L);
    BN_free(kk);
    BN_free(a);
    BN_CTX_free(ctx);
    const QByteArray sig = R + s;
    ASSERT_TRUE(libraryAccepts(message, sig, publicKey)) << "the crafted signature does not hold";
    EXPECT_FALSE(Ed25519::verify(message, sig, publicKey));
    EXPECT_FALSE(Ed25519::verify(message, degenerateKeys()[4].key + s, publicKey));
}
