// Ed25519: the RFC 8032 test vector, and what must be refused.
#include "Platform/Core/Ed25519.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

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
