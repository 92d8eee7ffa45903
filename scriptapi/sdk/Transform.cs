// A scene object's placement: position, rotation and scale relative to its parent, and the
// hierarchy of scene objects. A transform belongs to its scene object and dies with it.
using System.Runtime.CompilerServices;

namespace Engine
{
    public sealed class Transform : Object
    {
        readonly SceneObject sceneObject;

        internal Transform(SceneObject owner)
        {
            sceneObject = owner;
            id = owner.id;
        }

        public SceneObject SceneObject
        {
            get { return sceneObject; }
        }

        public Vector3 Position
        {
            get { Vector3 value; GetPosition(id, out value); return value; }
            set { SetPosition(id, ref value); }
        }

        public Vector3 LocalPosition
        {
            get { Vector3 value; GetLocalPosition(id, out value); return value; }
            set { SetLocalPosition(id, ref value); }
        }

        public Quaternion Rotation
        {
            get { Quaternion value; GetRotation(id, out value); return value; }
            set { SetRotation(id, ref value); }
        }

        public Quaternion LocalRotation
        {
            get { Quaternion value; GetLocalRotation(id, out value); return value; }
            set { SetLocalRotation(id, ref value); }
        }

        public Vector3 LocalScale
        {
            get { Vector3 value; GetLocalScale(id, out value); return value; }
            set { SetLocalScale(id, ref value); }
        }

        // The scale in the world: the product of the local scales up the hierarchy.
        public Vector3 WorldScale
        {
            get { Vector3 value; GetWorldScale(id, out value); return value; }
        }

        public Vector3 LocalToWorld(Vector3 localPoint)
        {
            Vector3 world; LocalToWorldPoint(id, ref localPoint, out world); return world;
        }

        public Vector3 WorldToLocal(Vector3 worldPoint)
        {
            Vector3 local; WorldToLocalPoint(id, ref worldPoint, out local); return local;
        }

        // The parent's transform; null for a root.
        public Transform Parent
        {
            get { SceneObject parent = GetParent(id); return ReferenceEquals(parent, null) ? null : parent.Transform; }
        }

        // Moves this object under `parent` (null: to the root of its scene). With `keepWorld` it
        // stays where it is in the world; otherwise it keeps its local placement.
        public void SetParent(Transform parent, bool keepWorld = true)
        {
            SetParentOf(id, ReferenceEquals(parent, null) ? 0 : parent.id, keepWorld);
        }

        public int ChildCount
        {
            get { return GetChildCount(id); }
        }

        public Transform GetChild(int index)
        {
            return GetChildAt(id, index).Transform;
        }

        // The descendant at `path` ("a/b" walks down by child names, inactive ones included); null
        // when there is none.
        public Transform Find(string path)
        {
            SceneObject found = FindDescendant(id, path);
            return ReferenceEquals(found, null) ? null : found.Transform;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetPosition(ulong id, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetPosition(ulong id, ref Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetLocalPosition(ulong id, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLocalPosition(ulong id, ref Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRotation(ulong id, out Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRotation(ulong id, ref Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetLocalRotation(ulong id, out Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLocalRotation(ulong id, ref Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetLocalScale(ulong id, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLocalScale(ulong id, ref Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetWorldScale(ulong id, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LocalToWorldPoint(ulong id, ref Vector3 local, out Vector3 world);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WorldToLocalPoint(ulong id, ref Vector3 world, out Vector3 local);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject GetParent(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetParentOf(ulong id, ulong parent, bool keepWorld);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetChildCount(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject GetChildAt(ulong id, int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject FindDescendant(ulong id, string path);
    }
}
