#pragma once
// The runtime's object types as opaque names, so that code using the script runtime compiles
// without Mono's headers. Only the runtime's own sources see what they are; everything else passes
// them through (internal-call parameters, thunk arguments) or hands them to Interop.
//
// The typedefs repeat Mono's own, which C++ allows for the same type.
struct _MonoArray;
struct _MonoClass;
struct _MonoClassField;
struct _MonoDomain;
struct _MonoException;
struct _MonoImage;
struct _MonoMethod;
struct _MonoObject;
struct _MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoClass MonoClass;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoDomain MonoDomain;
typedef struct _MonoException MonoException;
typedef struct _MonoImage MonoImage;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
