// A screen template's table of named references, read by scripts to find the screen's parts:
//
//   foreach (UIOutlet.OutletInfo info in panel.GetComponent<UIOutlet>().OutletInfos)
//       if (info.Name == "Title") title = (Text)info.Object;
using System.Collections.Generic;
using System.Collections.ObjectModel;
using System.Runtime.CompilerServices;
using Engine;

public sealed class UIOutlet : Component
{
    public sealed class OutletInfo
    {
        readonly string name;
        readonly string componentType;
        readonly Object target;

        internal OutletInfo(string name, string componentType, Object target)
        {
            this.name = name;
            this.componentType = componentType;
            this.target = target;
        }

        public string Name
        {
            get { return name; }
        }

        // The type name of the referenced component as the template gives it; never checked.
        public string ComponentType
        {
            get { return componentType; }
        }

        // The scene object or component the entry names; null when there is none or it has been
        // destroyed.
        public Object Object
        {
            get { return target; }
        }
    }

    internal UIOutlet() {}

    // The table as it is now, in template order: a new list on each read, so read it once per
    // walk.
    public IReadOnlyList<OutletInfo> OutletInfos
    {
        get
        {
            string[] names = GetNames(id);
            string[] types = GetComponentTypes(id);
            Object[] objects = GetObjects(id, typeof(Object));
            if (names == null || types == null || objects == null) return null;
            List<OutletInfo> infos = new List<OutletInfo>(names.Length);
            for (int i = 0; i < names.Length; i++) infos.Add(new OutletInfo(names[i], types[i], objects[i]));
            return new ReadOnlyCollection<OutletInfo>(infos);
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetNames(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetComponentTypes(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Object[] GetObjects(ulong id, System.Type elementType);
}
