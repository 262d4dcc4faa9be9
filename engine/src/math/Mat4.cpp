/*
 * A 4x4 float matrix stored column-major in m, with the translation in m[12], m[13] and m[14]. The
 * create functions fill a destination matrix. The in-place rotate, scale and translate build such
 * a matrix and multiply it on the right of this one, so it acts on a vector before the existing
 * transform. A default-constructed matrix is the identity. Equality and identity checks compare
 * bits, not values within a tolerance.
 */
#include "math/Mat4.h"

#include <cmath>
#include <cstring>

namespace cocos2d {

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

const Mat4 Mat4::IDENTITY(kIdentity);
// Built by a lambda because the default constructor yields the identity.
const Mat4 Mat4::ZERO = [] {
    Mat4 z;
    z.setZero();
    return z;
}();

Mat4::Mat4() {
    std::memcpy(m, kIdentity, sizeof(m));
}

// Arguments are given row by row, as a reader writes a matrix down.
Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
           float m33, float m34, float m41, float m42, float m43, float m44) {
    // Stored by column, so the first row m11..m14 lands in m[0], m[4], m[8] and m[12].
    m[0] = m11, m[1] = m21, m[2] = m31, m[3] = m41;
    m[4] = m12, m[5] = m22, m[6] = m32, m[7] = m42;
    m[8] = m13, m[9] = m23, m[10] = m33, m[11] = m43;
    m[12] = m14, m[13] = m24, m[14] = m34, m[15] = m44;
}

Mat4::Mat4(const float* mat) {
    set(mat);
}

// Builds a view matrix. The camera axes become the rows of the rotation part, and the translation
// is minus each axis dotted with eye. As a result, eye maps to the origin and target lies along
// -z.
void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    Vec3 zaxis = eye - target;
    zaxis.normalize();
    Vec3 upv = up;
    upv.normalize();
    Vec3 xaxis;
    // up is crossed with z first, then z with x, so y comes out perpendicular to both even when up
    // is not.
    Vec3::cross(upv, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();
    dst->m[0] = xaxis.x, dst->m[1] = yaxis.x, dst->m[2] = zaxis.x, dst->m[3] = 0.0f;
    dst->m[4] = xaxis.y, dst->m[5] = yaxis.y, dst->m[6] = zaxis.y, dst->m[7] = 0.0f;
    dst->m[8] = xaxis.z, dst->m[9] = yaxis.z, dst->m[10] = zaxis.z, dst->m[11] = 0.0f;
    dst->m[12] = -xaxis.dot(eye), dst->m[13] = -yaxis.dot(eye), dst->m[14] = -zaxis.dot(eye), dst->m[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst) {
    // Maps zNear..zFar to -1..1 after division by w = -z. fieldOfView is vertical and given in
    // degrees; for example, 90 degrees gives theta 45 and a factor of 1.
    float fn = 1.0f / (zFar - zNear);
    float theta = MATH_DEG_TO_RAD(fieldOfView) * 0.5f;
    float divisor = std::tan(theta);
    float factor = 1.0f / divisor;
    dst->setZero();
    dst->m[0] = (1.0f / aspectRatio) * factor;
    dst->m[5] = factor;
    dst->m[10] = -(zFar + zNear) * fn;
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFar * zNear * fn;
}

void Mat4::createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst) {
    float halfWidth = width / 2.0f;
    float halfHeight = height / 2.0f;
    createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNear, zFar, dst);
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                       Mat4* dst) {
    dst->setZero();
    // Maps left..right and bottom..top to -1..1, and zNear..zFar to -1..1 with z flipped. For
    // example, left 0 and right 100 give m[0] = 0.02 and m[12] = -1.
    dst->m[0] = 2 / (right - left);
    dst->m[5] = 2 / (top - bottom);
    dst->m[10] = 2 / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1;
}

void Mat4::createScale(const Vec3& s, Mat4* dst) {
    createScale(s.x, s.y, s.z, dst);
}

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
    dst->setIdentity();
    dst->m[0] = xScale;
    dst->m[5] = yScale;
    dst->m[10] = zScale;
}

// Angles are in radians; the rotation changes only the y and z rows and columns.
void Mat4::createRotationX(float angle, Mat4* dst) {
    dst->setIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

void Mat4::createRotationY(float angle, Mat4* dst) {
    dst->setIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
    dst->setIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& t, Mat4* dst) {
    createTranslation(t.x, t.y, t.z, dst);
}

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

void Mat4::add(float scalar) {
    for (float& v : m)
        v += scalar;
}

void Mat4::add(const Mat4& mat) {
    for (int i = 0; i < 16; ++i)
        m[i] += mat.m[i];
}

// Expands by the 2x2 minors of the first two columns (a0..a5) paired with the complementary minors
// of the last two columns (b0..b5).
float Mat4::determinant() const {
    float a0 = m[0] * m[5] - m[1] * m[4];
    float a1 = m[0] * m[6] - m[2] * m[4];
    float a2 = m[0] * m[7] - m[3] * m[4];
    float a3 = m[1] * m[6] - m[2] * m[5];
    float a4 = m[1] * m[7] - m[3] * m[5];
    float a5 = m[2] * m[7] - m[3] * m[6];
    float b0 = m[8] * m[13] - m[9] * m[12];
    float b1 = m[8] * m[14] - m[10] * m[12];
    float b2 = m[8] * m[15] - m[11] * m[12];
    float b3 = m[9] * m[14] - m[10] * m[13];
    float b4 = m[9] * m[15] - m[11] * m[13];
    float b5 = m[10] * m[15] - m[11] * m[14];
    return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

// Inverse by cofactors of 2x2 minors; leaves the matrix unchanged when it is singular.
bool Mat4::inverse() {
    float a0 = m[0] * m[5] - m[1] * m[4];
    float a1 = m[0] * m[6] - m[2] * m[4];
    float a2 = m[0] * m[7] - m[3] * m[4];
    float a3 = m[1] * m[6] - m[2] * m[5];
    float a4 = m[1] * m[7] - m[3] * m[5];
    float a5 = m[2] * m[7] - m[3] * m[6];
    float b0 = m[8] * m[13] - m[9] * m[12];
    float b1 = m[8] * m[14] - m[10] * m[12];
    float b2 = m[8] * m[15] - m[11] * m[12];
    float b3 = m[9] * m[14] - m[10] * m[13];
    float b4 = m[9] * m[15] - m[11] * m[13];
    float b5 = m[10] * m[15] - m[11] * m[14];
    float det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    // Determinants within MATH_TOLERANCE of zero count as singular, so false is returned before
    // any element is written.
    if (std::fabs(det) <= MATH_TOLERANCE)
        return false;
    Mat4 inv;
    // Each entry of the adjugate reuses the twelve minors, so the cofactors need no further 3x3
    // determinants.
    inv.m[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    inv.m[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    inv.m[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    inv.m[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
    inv.m[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    inv.m[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    inv.m[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    inv.m[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
    inv.m[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    inv.m[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    inv.m[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    inv.m[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
    inv.m[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    inv.m[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    inv.m[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    inv.m[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;
    // One division, then one multiply per element.
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        m[i] = inv.m[i] * invDet;
    return true;
}

bool Mat4::isIdentity() const {
    // Bitwise equality with the identity, so -0 in place of 0, or any rounding, makes this false.
    return std::memcmp(m, kIdentity, sizeof(m)) == 0;
}

void Mat4::multiply(float scalar) {
    for (float& v : m)
        v *= scalar;
}

void Mat4::multiply(const Mat4& mat) {
    multiply(*this, mat, this);
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    // The product goes into a temporary first so that dst may be m1 or m2, as it is when
    // multiply(mat) passes this.
    float product[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Entry (row, col) of m1 * m2 is the given row of m1 dotted with column col of m2.
            product[col * 4 + row] = m1.m[row] * m2.m[col * 4] + m1.m[4 + row] * m2.m[col * 4 + 1] +
                                     m1.m[8 + row] * m2.m[col * 4 + 2] + m1.m[12 + row] * m2.m[col * 4 + 3];
        }
    }
    std::memcpy(dst->m, product, sizeof(product));
}

void Mat4::negate() {
    for (float& v : m)
        v = -v;
}

Mat4 Mat4::getNegated() const {
    Mat4 mat(*this);
    mat.negate();
    return mat;
}

void Mat4::rotateX(float angle) {
    Mat4 r;
    createRotationX(angle, &r);
    multiply(r);
}

void Mat4::rotateY(float angle) {
    Mat4 r;
    createRotationY(angle, &r);
    multiply(r);
}

void Mat4::rotateZ(float angle) {
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(r);
}

void Mat4::scale(float value) {
    scale(value, value, value);
}

void Mat4::scale(float xScale, float yScale, float zScale) {
    Mat4 s;
    createScale(xScale, yScale, zScale, &s);
    multiply(s);
}

void Mat4::scale(const Vec3& s) {
    scale(s.x, s.y, s.z);
}

void Mat4::set(const float* mat) {
    std::memcpy(m, mat, sizeof(m));
}

void Mat4::setIdentity() {
    std::memcpy(m, kIdentity, sizeof(m));
}

void Mat4::setZero() {
    std::memset(m, 0, sizeof(m));
}

void Mat4::subtract(const Mat4& mat) {
    for (int i = 0; i < 16; ++i)
        m[i] -= mat.m[i];
}

void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    // Multiplies the column vector (x, y, z, w) and keeps only x, y and z. With w = 1 the
    // translation is applied; with w = 0 it is ignored.
    dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12], x * m[1] + y * m[5] + z * m[9] + w * m[13],
             x * m[2] + y * m[6] + z * m[10] + w * m[14]);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    // Computed into r first, so dst may be v itself.
    Vec4 r(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
           v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
    *dst = r;
}

void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(t);
}

void Mat4::transpose() {
    // Swaps rows and columns through a temporary, because overwriting in place would lose entries
    // still to be read.
    float t[16] = {m[0], m[4], m[8],  m[12], m[1], m[5], m[9],  m[13],
                   m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15]};
    std::memcpy(m, t, sizeof(t));
}

Mat4 Mat4::getTransposed() const {
    Mat4 mat(*this);
    mat.transpose();
    return mat;
}

Mat4 Mat4::operator+(const Mat4& mat) const {
    Mat4 r(*this);
    r.add(mat);
    return r;
}

Mat4 Mat4::operator-(const Mat4& mat) const {
    Mat4 r(*this);
    r.subtract(mat);
    return r;
}

bool Mat4::operator==(const Mat4& other) const {
    // Bitwise comparison: 0 and -0 differ, and a matrix containing NaN can still equal a copy of
    // itself.
    return std::memcmp(m, other.m, sizeof(m)) == 0;
}

} // namespace cocos2d
