// Engine objects as scripts see them: scene objects, components and assets. A script object holds
// only its engine object's id; the engine object may be destroyed while a script still holds it.
// Then it answers null (`obj == null`, `if (obj)`), and any other use raises an
// InvalidOperationException naming its class.
using System.Runtime.CompilerServices;

namespace Engine
{
    public abstract class Object
    {
        // Set by the shell when it makes the script object. Ids are never reused, so a script
        // object names one engine object for its whole life.
        internal ulong id;

        internal Object() {}

        // True once the engine object is destroyed.
        public bool IsDestroyed
        {
            get { return !IsAlive(id); }
        }

        // Destroys a scene object (with its children and components) or a component: it counts as
        // destroyed at once and its memory goes at the end of the frame. Null or destroyed: nothing.
        public static void Destroy(Object obj)
        {
            if (!ReferenceEquals(obj, null)) DestroyObject(obj.id);
        }

        // Like the engine's weak handles: compared with null, an object is null once destroyed;
        // two objects are equal when they name the same engine object.
        public static bool operator ==(Object a, Object b)
        {
            if (ReferenceEquals(a, null)) return ReferenceEquals(b, null) || !IsAlive(b.id);
            if (ReferenceEquals(b, null)) return !IsAlive(a.id);
            return a.id == b.id;
        }

        public static bool operator !=(Object a, Object b)
        {
            return !(a == b);
        }

        // `if (obj)`: there is an object and it is not destroyed.
        public static implicit operator bool(Object obj)
        {
            return !ReferenceEquals(obj, null) && IsAlive(obj.id);
        }

        public override bool Equals(object other)
        {
            Object engineObject = other as Object;
            return !ReferenceEquals(engineObject, null) && engineObject.id == id;
        }

        public override int GetHashCode()
        {
            return id.GetHashCode();
        }

        public override string ToString()
        {
            return IsAlive(id) ? GetType().Name : GetType().Name + " (destroyed)";
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsAlive(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DestroyObject(ulong id);
    }
}
