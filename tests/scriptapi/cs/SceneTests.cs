// Scene objects, transforms and components as a script uses them (scene_objects_test.cpp).
using System;
using Engine;

namespace HotFix_Tarvik
{
    public static class SceneTests
    {
        static SceneObject held;

        static string Text(Vector3 v) { return v.x + "," + v.y + "," + v.z; }

        // Reads the hierarchy the test made (Root at 10,0,0 with Child at 1,2,3 under it), then
        // changes it; the test checks the changes on the engine side.
        public static string ReadThenEdit()
        {
            SceneObject root = SceneObject.Find("Root");
            Transform child = root.Transform.Find("Child");
            string seen = child.SceneObject.Name + " at " + Text(child.Position) + " under " +
                          child.Parent.SceneObject.Name + ", " + root.Transform.ChildCount + " child";

            child.SceneObject.Name = "Renamed";
            child.SceneObject.Layer = 5;
            child.LocalScale = new Vector3(2, 2, 2);
            root.Transform.Position = new Vector3(0, 0, 0);
            child.SceneObject.SetActive(false);
            SceneObject made = SceneObject.Create("Made");
            made.Transform.LocalPosition = new Vector3(0, 1, 0);
            made.Transform.SetParent(root.Transform, false);
            return seen + "; child now at " + Text(child.Position) + ", active " + child.SceneObject.ActiveInHierarchy;
        }

        // The same engine object twice: one script object.
        public static bool SameObjectTwice()
        {
            SceneObject a = SceneObject.Find("Root");
            SceneObject b = a.Transform.GetChild(0).Parent.SceneObject;
            return ReferenceEquals(a, b) && ReferenceEquals(a.Transform, b.Transform) && a.Equals(b);
        }

        public static void Hold(SceneObject obj) { held = obj; }

        // How the held object looks after the engine destroyed it.
        public static string HeldState()
        {
            return "null " + (held == null) + ", bool " + (held ? "true" : "false") + ", destroyed " + held.IsDestroyed +
                   ", text " + held;
        }

        public static string UseHeld() { return held.Name; }

        public static void MoveHeld() { held.Transform.Position = new Vector3(1, 1, 1); }

        public static int DestroyHeld()
        {
            Engine.Object.Destroy(held);
            return held == null ? 1 : 0;
        }

        // Component lookups by type on the object named `name`.
        public static string Components(string name)
        {
            SceneObject obj = SceneObject.Find(name);
            Component first = obj.GetComponent<Component>();
            Component[] all = obj.GetComponents<Component>();
            Component below = obj.GetComponentInChildren<Component>();
            return (first == null ? "none" : first.SceneObject.Name) + ", " + all.Length + ", " + all.GetType().Name + ", " +
                   (below == null ? "none" : below.SceneObject.Name) + ", enabled " + (first != null && first.Enabled);
        }

        // Adds an image and reports what the object holds afterwards.
        public static string AddImage(string name)
        {
            SceneObject obj = SceneObject.Find(name);
            Image image = obj.AddComponent<Image>();
            return (image == obj.GetComponent<Image>()) + " " + obj.GetComponents<Component>().Length;
        }

        public static void AddPlainComponent(string name)
        {
            SceneObject.Find(name).AddComponent<Component>();
        }

        public static void AskForNonEngineType(string name)
        {
            SceneObject.Find(name).GetComponent(typeof(string));
        }

        public static string CopyUnder(string name, string parent)
        {
            SceneObject copy = SceneObject.Instantiate(SceneObject.Find(name), SceneObject.Find(parent).Transform);
            return copy.Name + " under " + copy.Transform.Parent.SceneObject.Name + ", " + copy.Transform.ChildCount + " child";
        }

        // Makes and drops `count` objects, each wrapped once, then collects.
        public static void Churn(int count)
        {
            for (int i = 0; i < count; i++) Engine.Object.Destroy(SceneObject.Create("churn"));
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
    }
}
