// Scene objects: the named nodes of a scene's hierarchy, each with a transform and components.
using System;
using System.Runtime.CompilerServices;

namespace Engine
{
    public sealed class SceneObject : Object
    {
        Transform transform;

        internal SceneObject() {}

        // A new active root object in the active scene.
        public static SceneObject Create(string name)
        {
            return CreateObject(name);
        }

        // The first object named `name` that is active in hierarchy, searching the loaded scenes in
        // load order and then the persistent set; null when there is none.
        public static SceneObject Find(string name)
        {
            return FindActive(name);
        }

        // A copy of `original` with its children and components, under `parent` (keeping the
        // original's local placement) or as a root of the active scene when `parent` is null.
        public static SceneObject Instantiate(SceneObject original, Transform parent = null)
        {
            if (original == null) throw new ArgumentNullException("original");
            return InstantiateObject(original.id, ReferenceEquals(parent, null) ? 0 : parent.id);
        }

        // A new copy of the object tree `template` holds (a template loaded from a bundle), under
        // `parent` or as a root of the active scene when `parent` is null.
        public static SceneObject Instantiate(ObjectTemplate template, Transform parent = null)
        {
            if (template == null) throw new ArgumentNullException("template");
            return InstantiateTemplate(template.id, ReferenceEquals(parent, null) ? 0 : parent.id);
        }

        public string Name
        {
            get { return GetName(id); }
            set { SetName(id, value); }
        }

        public int Layer
        {
            get { return GetLayer(id); }
            set { SetLayer(id, value); }
        }

        // The object's own flag, as last set.
        public bool ActiveSelf
        {
            get { return GetActiveSelf(id); }
        }

        // Active itself and every ancestor active.
        public bool ActiveInHierarchy
        {
            get { return GetActiveInHierarchy(id); }
        }

        public void SetActive(bool active)
        {
            SetActiveFlag(id, active);
        }

        public Transform Transform
        {
            get
            {
                if (ReferenceEquals(transform, null)) transform = new Transform(this);
                return transform;
            }
        }

        // A new component of type T on this object, made as a scene document would make it (its
        // registered fields at their defaults); its OnCreate and OnEnable have run when this returns.
        // ArgumentException for a type the engine cannot make by itself.
        public T AddComponent<T>() where T : Component
        {
            return (T)AddComponentOfType(id, typeof(T));
        }

        public Component AddComponent(Type type)
        {
            return AddComponentOfType(id, type);
        }

        // The first component of type T (or derived from it) that is not destroyed; null if none.
        public T GetComponent<T>() where T : Component
        {
            return (T)GetComponentOfType(id, typeof(T));
        }

        public Component GetComponent(Type type)
        {
            return GetComponentOfType(id, type);
        }

        // Every component of type T (or derived from it) that is not destroyed, in order.
        public T[] GetComponents<T>() where T : Component
        {
            return (T[])GetComponentsOfType(id, typeof(T));
        }

        // The first component of type T on this object or its descendants, depth first; inactive
        // descendants only when `includeInactive`.
        public T GetComponentInChildren<T>(bool includeInactive = false) where T : Component
        {
            return (T)GetComponentInChildrenOfType(id, typeof(T), includeInactive);
        }

        public override string ToString()
        {
            return IsDestroyed ? "SceneObject (destroyed)" : "SceneObject '" + Name + "'";
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject CreateObject(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject FindActive(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject InstantiateObject(ulong original, ulong parent);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject InstantiateTemplate(ulong template, ulong parent);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetName(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetName(ulong id, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetLayer(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLayer(ulong id, int layer);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetActiveSelf(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetActiveInHierarchy(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetActiveFlag(ulong id, bool active);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Component AddComponentOfType(ulong id, Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Component GetComponentOfType(ulong id, Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Component[] GetComponentsOfType(ulong id, Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Component GetComponentInChildrenOfType(ulong id, Type type, bool includeInactive);
    }
}
