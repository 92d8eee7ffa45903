// The shell's UI components as a script uses them (ui_events_test.cpp): event relays wired with
// script delegates, outlet tables, the follow target, visibility and layers, sprite groups.
using System;
using System.Collections.Generic;
using Engine;

namespace HotFix_Tarvik
{
    public static class UiTests
    {
        static readonly List<string> journal = new List<string>();
        static EventListener.PointerDataDelegate kept;

        // What the delegates wrote since the last call, "; " between entries.
        public static string Journal()
        {
            string text = string.Join("; ", journal.ToArray());
            journal.Clear();
            return text;
        }

        static string Pair(Vector2 v) { return v.x + "," + v.y; }

        static string NameOf(Engine.Object obj)
        {
            SceneObject asObject = obj as SceneObject;
            if (asObject != null) return asObject.Name;
            Component asComponent = obj as Component;
            return asComponent != null ? asComponent.GetType().Name + " on " + asComponent.SceneObject.Name : "none";
        }

        // Every event of the button's listener, each delegate writing what its data says. The
        // collection afterwards shows that the engine holds the delegates, not this script.
        public static void WireAll(SceneObject button)
        {
            EventListener listener = EventListener.Get(button);
            listener.onEnter = d => journal.Add("enter " + NameOf(d.PointerEnter));
            listener.onExit = d => journal.Add("exit");
            listener.onMove = d => journal.Add("move " + Pair(d.MoveVector) + " " + d.MoveDir);
            listener.onSelect = d => journal.Add("select " + NameOf(d.SelectedObject));
            listener.onUpdateSelect = d => journal.Add("updateSelect");
            listener.onDown = d => journal.Add("down at " + Pair(d.Position) + " pressed " + NameOf(d.PointerPress));
            listener.onUp = d => journal.Add("up at " + Pair(d.Position) + " moved " + Pair(d.Delta));
            listener.onClick = d => journal.Add("click at " + Pair(d.Position) + " from " + Pair(d.PressPosition) + " count " +
                                                d.ClickCount + " pointer " + d.PointerId + " " + d.Button + " pressed " +
                                                NameOf(d.PointerPress) + " under " + NameOf(d.PointerEnter) + " selected " +
                                                NameOf(d.SelectedObject) + " dragging " + d.Dragging + " timed " + (d.Time > 0));
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // The fields as the script reads them back.
        public static string ReadBack(SceneObject button)
        {
            EventListener listener = EventListener.Get(button);
            EventListener.PointerDataDelegate first = d => journal.Add("first");
            listener.onClick = first;
            bool sameDelegate = listener.onClick == first;
            listener.onClick += d => journal.Add("second");
            kept = first;
            return "same listener " + ReferenceEquals(EventListener.Get(button), listener) + ", via a component " +
                   ReferenceEquals(EventListener.Get(button.GetComponent<Image>()), listener) +
                   ", same delegate " + sameDelegate + ", handlers " + listener.onClick.GetInvocationList().Length +
                   ", unset " + (listener.onDown == null) + ", found by type " + (button.GetComponent<EventListener>() == listener);
        }

        public static bool ClickSet(SceneObject button) { return EventListener.Get(button).onClick != null; }

        public static void RemoveFirst(SceneObject button) { EventListener.Get(button).onClick -= kept; }

        public static void ClearClick(SceneObject button) { EventListener.Get(button).onClick = null; }

        // A click handler that throws, and one on another button that does not.
        public static void WireThrowing(SceneObject button, SceneObject other)
        {
            EventListener.Get(button).onClick = d =>
            {
                journal.Add("throwing");
                throw new InvalidOperationException("the button is broken");
            };
            EventListener.Get(other).onClick = d => journal.Add("other clicked");
        }

        // A click handler that clears its own field while it runs and throws after that, and one
        // that destroys its object.
        public static void WireSelfRemoving(SceneObject button, SceneObject other)
        {
            EventListener listener = EventListener.Get(button);
            listener.onClick = d =>
            {
                listener.onClick = null;
                GC.Collect();
                journal.Add("once");
                throw new InvalidOperationException("thrown after clearing");
            };
            EventListener.Get(other).onClick = d =>
            {
                Engine.Object.Destroy(d.PointerPress);
                journal.Add("destroyed " + (d.PointerPress == null));
            };
        }

        static EventListener heldListener;

        public static void HoldListener(SceneObject button) { heldListener = EventListener.Get(button); }

        public static void UseHeldListener() { heldListener.onClick = d => {}; }

        public static void GetOnNull() { EventListener.Get((SceneObject)null); }

        // Drags from the card with an argument attached.
        public static void WireDrag(SceneObject card)
        {
            DragEventListener listener = DragEventListener.Get(card, "payload");
            listener.onBeginDrag = d => journal.Add("begin dragging " + d.Dragging + " of " + NameOf(d.PointerDrag) + " arg " + listener.arg);
            listener.onDrag = d => journal.Add("drag " + Pair(d.Delta) + " triggered " + listener.isDrangTriggered);
            listener.onEndDrag = d => journal.Add("end");
            listener.onDrop = d => journal.Add("drop");
            listener.onClick = d => journal.Add("click");
        }

        public static string DragState(SceneObject card)
        {
            DragEventListener listener = DragEventListener.Get(card, 7);
            return "arg " + listener.arg + ", triggered " + listener.isDrangTriggered + ", click set " + (listener.onClick != null);
        }

        // The panel's outlets as "Name=ComponentType:object" entries.
        public static string Outlets(SceneObject panel)
        {
            List<string> entries = new List<string>();
            foreach (UIOutlet.OutletInfo info in panel.GetComponent<UIOutlet>().OutletInfos)
                entries.Add(info.Name + "=" + info.ComponentType + ":" + NameOf(info.Object));
            return string.Join(", ", entries.ToArray());
        }

        // A copy of the panel: its outlets name the copy's parts.
        public static string CopiedOutletsPointIntoTheCopy(SceneObject panel)
        {
            SceneObject copy = SceneObject.Instantiate(panel);
            IReadOnlyList<UIOutlet.OutletInfo> infos = copy.GetComponent<UIOutlet>().OutletInfos;
            Text title = (Text)infos[0].Object;
            SceneObject close = (SceneObject)infos[1].Object;
            return "title in copy " + (title.Transform.Parent.Parent.SceneObject == copy) + ", close in copy " +
                   (close.Transform.Parent.SceneObject == copy) + ", count " + infos.Count;
        }

        public static string Visibility(SceneObject obj)
        {
            obj.SetVisible(false);
            string hidden = "hidden: visible " + obj.IsVisible() + ", active " + obj.ActiveSelf;
            obj.SetLayer(5, false);
            return hidden;
        }

        public static void ShowAndLayerAll(SceneObject obj)
        {
            obj.SetVisible(true);
            obj.SetLayer(7);
            obj.Transform.ResetTransformation();
        }

        public static void HideNull() { ((SceneObject)null).SetVisible(false); }

        public static string Follow(UIFollowTarget follow, SceneObject target)
        {
            follow.Target = target.Transform;
            follow.OffSet = new Vector3(0, -1, 0);
            Vector3 offset = follow.OffSet;
            return "target " + ReferenceEquals(follow.Target, target.Transform) + ", offset " + offset.x + "," + offset.y + "," + offset.z;
        }

        public static void ResetCamera(UIFollowTarget follow) { follow.ResetMainCamera(); }

        public static void Unfollow(UIFollowTarget follow) { follow.Target = null; }

        public static void SwitchSprites(SpriteColorGroup group, int index) { group.SetColorIndex(index); }
    }
}
