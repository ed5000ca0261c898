#include "Platform/Core/Ed25519.h"

#include <QtCore/QFile>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstring>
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

struct NumberFree {
    void operator()(BIGNUM* n) const { BN_free(n); }
};
struct NumberContextFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Number = std::unique_ptr<BIGNUM, NumberFree>;

// The curve's points in affine coordinates over the field of p = 2^255 - 19, on OpenSSL's numbers.
// Only to tell whether an encoded point is one a signature may rest on: signing and verifying stay
// OpenSSL's.
class CurvePoints {
public:
    CurvePoints() : ctx_(BN_CTX_new())
    {
        BN_set_bit(p_.get(), 255);
        BN_sub_word(p_.get(), 19);
        // d = -121665 / 121666
        Number a = number(121665), b = number(121666);
        BN_mod_inverse(b.get(), b.get(), p_.get(), ctx_.get());
        BN_mod_mul(d_.get(), a.get(), b.get(), p_.get(), ctx_.get());
        BN_mod_sub(d_.get(), p_.get(), d_.get(), p_.get(), ctx_.get());
    }

    // True for the canonical encoding of a point on the curve whose order is not small (a
    // multiple of eight of it is not the neutral point). The neutral point and the other seven of
    // small order let one signature pass for any message.
    bool isUsable(const QByteArray& encoded)
    {
        if (!ctx_ || encoded.size() != 32)
            return false;
        unsigned char little[32];
        std::memcpy(little, encoded.constData(), 32);
        const bool negative = little[31] & 0x80;
        little[31] &= 0x7f;
        Number y(BN_lebin2bn(little, 32, nullptr));
        if (!y || BN_cmp(y.get(), p_.get()) >= 0)
            return false;  // y not reduced: another spelling of a point
        // x^2 = (y^2 - 1) / (d y^2 + 1)
        Number y2 = number(0), u = number(0), v = number(0), x2 = number(0);
        BN_mod_sqr(y2.get(), y.get(), p_.get(), ctx_.get());
        BN_mod_sub(u.get(), y2.get(), BN_value_one(), p_.get(), ctx_.get());
        BN_mod_mul(v.get(), d_.get(), y2.get(), p_.get(), ctx_.get());
        BN_mod_add(v.get(), v.get(), BN_value_one(), p_.get(), ctx_.get());
        if (!BN_mod_inverse(v.get(), v.get(), p_.get(), ctx_.get()))
            return false;
        BN_mod_mul(x2.get(), u.get(), v.get(), p_.get(), ctx_.get());
        Number x(BN_is_zero(x2.get()) ? BN_new() : BN_mod_sqrt(nullptr, x2.get(), p_.get(), ctx_.get()));
        if (!x) {
            ERR_clear_error();
            return false;  // not on the curve
        }
        Number check = number(0);
        BN_mod_sqr(check.get(), x.get(), p_.get(), ctx_.get());
        if (BN_cmp(check.get(), x2.get()) != 0)
            return false;
        if (BN_is_zero(x.get()) && negative)
            return false;  // "-0": another spelling of a point
        if (bool(BN_is_odd(x.get())) != negative)
            BN_sub(x.get(), p_.get(), x.get());
        // Three doublings: eight times the point.
        for (int i = 0; i < 3; ++i)
            twice(x, y);
        return !(BN_is_zero(x.get()) && BN_is_one(y.get()));
    }

private:
    static Number number(unsigned long value)
    {
        Number n(BN_new());
        BN_set_word(n.get(), value);
        return n;
    }
    // (x, y) + (x, y) by the complete addition law of the curve (a = -1).
    void twice(Number& x, Number& y)
    {
        BN_CTX* c = ctx_.get();
        const BIGNUM* p = p_.get();
        Number xx = number(0), yy = number(0), xy = number(0), t = number(0), one = number(1);
        Number nx = number(0), ny = number(0), den = number(0);
        BN_mod_sqr(xx.get(), x.get(), p, c);
        BN_mod_sqr(yy.get(), y.get(), p, c);
        BN_mod_mul(xy.get(), x.get(), y.get(), p, c);
        BN_mod_mul(t.get(), d_.get(), xx.get(), p, c);
        BN_mod_mul(t.get(), t.get(), yy.get(), p, c);  // d x^2 y^2
        BN_mod_add(nx.get(), xy.get(), xy.get(), p, c);
        BN_mod_add(den.get(), one.get(), t.get(), p, c);
        BN_mod_inverse(den.get(), den.get(), p, c);
        BN_mod_mul(nx.get(), nx.get(), den.get(), p, c);
        BN_mod_add(ny.get(), yy.get(), xx.get(), p, c);
        BN_mod_sub(den.get(), one.get(), t.get(), p, c);
        BN_mod_inverse(den.get(), den.get(), p, c);
        BN_mod_mul(ny.get(), ny.get(), den.get(), p, c);
        x = std::move(nx);
        y = std::move(ny);
    }

    std::unique_ptr<BN_CTX, NumberContextFree> ctx_;
    Number p_ = number(0);
    Number d_ = number(0);
};

}  // namespace

bool Ed25519::isUsablePublicKey(const QByteArray& publicKey) { return CurvePoints().isUsable(publicKey); }

bool Ed25519::verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    if (publicKey.size() != KeyLength || signature.size() != SignatureLength)
        return false;
    // A degenerate key or R would let a signature pass that no private key made.
    CurvePoints points;
    if (!points.isUsable(publicKey) || !points.isUsable(signature.left(32)))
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
