// Behaviour attached to a scene object. Components of the engine and of the shell appear to scripts
// as subclasses of this class; one with no script class of its own appears as a plain Component.
using System;
using System.Runtime.CompilerServices;

namespace Engine
{
    public class Component : Object
    {
        internal Component() {}

        public SceneObject SceneObject
        {
            get { return GetOwner(id); }
        }

        public Transform Transform
        {
            get { return SceneObject.Transform; }
        }

        // A disabled component gets no frame callbacks.
        public bool Enabled
        {
            get { return GetEnabled(id); }
            set { SetEnabled(id, value); }
        }

        public T GetComponent<T>() where T : Component
        {
            return SceneObject.GetComponent<T>();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern SceneObject GetOwner(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetEnabled(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetEnabled(ulong id, bool enabled);
    }
}
