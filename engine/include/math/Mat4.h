/*
 * Mat4 holds sixteen floats in column-major order. It offers builders for view, projection, scale,
 * rotation and translation matrices, in-place members that change this matrix, and operators that
 * return new ones. The static create functions write into a caller-given dst instead of returning
 * a value. The operators * and *= rest on multiply, and the matrix product is not commutative, so
 * the order of the factors matters. The free operators at the end send a Vec3 or Vec4 through
 * transformVector, so how they treat translation depends on w.
 */
#pragma once
// A 4x4 column-major matrix: node transforms (affine in 2D), projection and model-view stacks.

#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cocos2d {

class Mat4 {
public:
    /** Column-major: m[12], m[13], m[14] hold the translation. */
    float m[16];

    Mat4();
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
         float m33, float m34, float m41, float m42, float m43, float m44);
    // Reads sixteen floats from mat, so the pointer must reach that far.
    explicit Mat4(const float* mat);
    Mat4(const Mat4&) = default;
    Mat4& operator=(const Mat4&) = default;

    static void createLookAt(const Vec3& eyePosition, const Vec3& targetPosition, const Vec3& up, Mat4* dst);
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                            float zFarPlane, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

    void add(float scalar);
    void add(const Mat4& mat);
    float determinant() const;
    bool inverse();
    // Inverts a copy, so this matrix keeps its value; the bool that inverse returns is not passed
    // on, so callers that need it call inverse on their own copy.
    Mat4 getInversed() const {
        Mat4 mat(*this);
        mat.inverse();
        return mat;
    }
    bool isIdentity() const;
    void multiply(float scalar);
    void multiply(const Mat4& mat);
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void negate();
    Mat4 getNegated() const;
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void scale(float value);
    void scale(float xScale, float yScale, float zScale);
    void scale(const Vec3& s);
    void set(const float* mat);
    void set(const Mat4& mat) { *this = mat; }
    void setIdentity();
    void setZero();
    void subtract(const Mat4& mat);
    // Points are sent with w = 1, so the translation in m[12], m[13] and m[14] applies; the vector
    // forms below send w = 0 and leave the translation out, as a direction needs.
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const {
        transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
    }
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;
    void translate(float x, float y, float z);
    void translate(const Vec3& t) { translate(t.x, t.y, t.z); }
    void transpose();
    Mat4 getTransposed() const;

    Mat4 operator+(const Mat4& mat) const;
    // Adds element by element through add and returns this matrix, so calls can be chained.
    Mat4& operator+=(const Mat4& mat) {
        add(mat);
        return *this;
    }
    Mat4 operator-(const Mat4& mat) const;
    Mat4& operator-=(const Mat4& mat) {
        subtract(mat);
        return *this;
    }
    Mat4 operator-() const { return getNegated(); }
    // Writes into a fresh result through the static multiply, so neither operand changes.
    Mat4 operator*(const Mat4& mat) const {
        Mat4 result;
        multiply(*this, mat, &result);
        return result;
    }
    // Changes this matrix in place through the member multiply and returns it.
    Mat4& operator*=(const Mat4& mat) {
        multiply(mat);
        return *this;
    }
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;
};

// Goes through transformVector with w = 0, so the Vec3 is treated as a direction and the
// translation is dropped; use transformPoint for positions.
inline Vec3 operator*(const Mat4& m, const Vec3& v) {
    Vec3 x;
    m.transformVector(v, &x);
    return x;
}
// The Vec4 keeps its own w, so a point with w 1 picks up the translation and a direction with w 0
// does not.
inline Vec4 operator*(const Mat4& m, const Vec4& v) {
    Vec4 x;
    m.transformVector(v, &x);
    return x;
}

} // namespace cocos2d
