// Pointer event relays for scripts: a listener is added to a UI object on demand with Get, and
// each event raises the delegate assigned to its field, when there is one.
//
//   EventListener.Get(button).onClick = data => Debug("clicked at " + data.Position);
//   EventListener.Get(button).onClick += more;             // both run, in order
//
// The delegates live in the engine's component, not in this script object, so they stay with the
// UI object however the script reaches it again. An exception thrown by a delegate is written to
// the shell's error log; the other handlers of the event and later events run as usual.
using System;
using System.Runtime.CompilerServices;
using Engine;
using Engine.Internal;

public sealed class EventListener : Component
{
    public delegate void PointerDataDelegate(PointerEventData eventData);
    public delegate void BaseDataDelegate(BaseEventData eventData);
    public delegate void AxisDataDelegate(AxisEventData eventData);

    // The event slots of the engine's listener, in the order of its fields.
    internal const int Click = 0, Down = 1, Enter = 2, Exit = 3, Up = 4, Move = 5;
    internal const int Select = 0, UpdateSelect = 1;

    internal EventListener() {}

    // The listener on `go`, added first when there is none.
    public static EventListener Get(SceneObject go)
    {
        if (ReferenceEquals(go, null)) throw new ArgumentNullException("go");
        return GetOrAdd(go.id);
    }

    // The listener on the component's scene object.
    public static EventListener Get(Component go)
    {
        if (ReferenceEquals(go, null)) throw new ArgumentNullException("go");
        return Get(go.SceneObject);
    }

    public PointerDataDelegate onClick
    {
        get { return PointerRelay.HandlerOf(GetPointerHandler(id, Click)); }
        set { SetPointerHandler(id, Click, PointerRelay.For(value)); }
    }

    public PointerDataDelegate onDown
    {
        get { return PointerRelay.HandlerOf(GetPointerHandler(id, Down)); }
        set { SetPointerHandler(id, Down, PointerRelay.For(value)); }
    }

    public PointerDataDelegate onEnter
    {
        get { return PointerRelay.HandlerOf(GetPointerHandler(id, Enter)); }
        set { SetPointerHandler(id, Enter, PointerRelay.For(value)); }
    }

    public PointerDataDelegate onExit
    {
        get { return PointerRelay.HandlerOf(GetPointerHandler(id, Exit)); }
        set { SetPointerHandler(id, Exit, PointerRelay.For(value)); }
    }

    public PointerDataDelegate onUp
    {
        get { return PointerRelay.HandlerOf(GetPointerHandler(id, Up)); }
        set { SetPointerHandler(id, Up, PointerRelay.For(value)); }
    }

    public BaseDataDelegate onSelect
    {
        get { return SelectionRelay.HandlerOf(GetSelectionHandler(id, Select)); }
        set { SetSelectionHandler(id, Select, SelectionRelay.For(value)); }
    }

    public BaseDataDelegate onUpdateSelect
    {
        get { return SelectionRelay.HandlerOf(GetSelectionHandler(id, UpdateSelect)); }
        set { SetSelectionHandler(id, UpdateSelect, SelectionRelay.For(value)); }
    }

    // The pointer moving over the object; its movement is the axis.
    public AxisDataDelegate onMove
    {
        get { return AxisRelay.HandlerOf(GetPointerHandler(id, Move)); }
        set { SetPointerHandler(id, Move, AxisRelay.For(value)); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern EventListener GetOrAdd(ulong sceneObject);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern PointerRecordHandler GetPointerHandler(ulong id, int slot);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetPointerHandler(ulong id, int slot, PointerRecordHandler relay);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern SelectionRecordHandler GetSelectionHandler(ulong id, int slot);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetSelectionHandler(ulong id, int slot, SelectionRecordHandler relay);
}

// Drags, drops and the clicks that are not part of a drag, relayed like EventListener's events.
public sealed class DragEventListener : Component
{
    internal const int Drag = 0, BeginDrag = 1, EndDrag = 2, Drop = 3, Click = 4;

    internal DragEventListener() {}

    // The listener on `go`, added when missing; `arg` replaces whatever an earlier Get stored.
    public static DragEventListener Get(SceneObject go, object arg = null)
    {
        if (ReferenceEquals(go, null)) throw new ArgumentNullException("go");
        return GetOrAdd(go.id, arg);
    }

    public EventListener.PointerDataDelegate onDrag
    {
        get { return PointerRelay.HandlerOf(GetHandler(id, Drag)); }
        set { SetHandler(id, Drag, PointerRelay.For(value)); }
    }

    public EventListener.PointerDataDelegate onBeginDrag
    {
        get { return PointerRelay.HandlerOf(GetHandler(id, BeginDrag)); }
        set { SetHandler(id, BeginDrag, PointerRelay.For(value)); }
    }

    public EventListener.PointerDataDelegate onEndDrag
    {
        get { return PointerRelay.HandlerOf(GetHandler(id, EndDrag)); }
        set { SetHandler(id, EndDrag, PointerRelay.For(value)); }
    }

    public EventListener.PointerDataDelegate onDrop
    {
        get { return PointerRelay.HandlerOf(GetHandler(id, Drop)); }
        set { SetHandler(id, Drop, PointerRelay.For(value)); }
    }

    // A click while no drag of this object is going on.
    public EventListener.PointerDataDelegate onClick
    {
        get { return PointerRelay.HandlerOf(GetHandler(id, Click)); }
        set { SetHandler(id, Click, PointerRelay.For(value)); }
    }

    // The value the last Get attached; the listener never reads it.
    public object arg
    {
        get { return GetArg(id); }
        set { SetArg(id, value); }
    }

    // A drag of this object has begun and has not yet ended or been dropped.
    public bool isDrangTriggered
    {
        get { return GetDragTriggered(id); }
        set { SetDragTriggered(id, value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern DragEventListener GetOrAdd(ulong sceneObject, object arg);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern PointerRecordHandler GetHandler(ulong id, int slot);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetHandler(ulong id, int slot, PointerRecordHandler relay);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern object GetArg(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetArg(ulong id, object arg);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetDragTriggered(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetDragTriggered(ulong id, bool triggered);
}

namespace Engine.Internal
{
    // What the engine's listener holds for a script delegate: a relay that turns the engine's record
    // of the event into the event data the script's delegate takes. The getters hand back the
    // script's own delegate, so `==` and `+=` work as on a field.
    internal delegate void PointerRecordHandler(PointerEventRecord record);
    internal delegate void SelectionRecordHandler(SelectionEventRecord record);

    // A script delegate together with what turns the engine's record into its event data.
    internal abstract class Relay<THandler> where THandler : class
    {
        protected readonly THandler handler;

        protected Relay(THandler handler) { this.handler = handler; }

        // The script delegate behind a relay the listener holds; null for none.
        internal static THandler HandlerOf(Delegate relay)
        {
            Relay<THandler> own = relay == null ? null : relay.Target as Relay<THandler>;
            return own == null ? null : own.handler;
        }
    }

    internal sealed class PointerRelay : Relay<EventListener.PointerDataDelegate>
    {
        PointerRelay(EventListener.PointerDataDelegate handler) : base(handler) {}

        void Raise(PointerEventRecord record) { handler(new PointerEventData(ref record)); }

        internal static PointerRecordHandler For(EventListener.PointerDataDelegate handler)
        {
            return handler == null ? null : new PointerRecordHandler(new PointerRelay(handler).Raise);
        }
    }

    internal sealed class AxisRelay : Relay<EventListener.AxisDataDelegate>
    {
        AxisRelay(EventListener.AxisDataDelegate handler) : base(handler) {}

        void Raise(PointerEventRecord record) { handler(new AxisEventData(ref record)); }

        internal static PointerRecordHandler For(EventListener.AxisDataDelegate handler)
        {
            return handler == null ? null : new PointerRecordHandler(new AxisRelay(handler).Raise);
        }
    }

    internal sealed class SelectionRelay : Relay<EventListener.BaseDataDelegate>
    {
        SelectionRelay(EventListener.BaseDataDelegate handler) : base(handler) {}

        void Raise(SelectionEventRecord record) { handler(new BaseEventData(record.selected, record.time)); }

        internal static SelectionRecordHandler For(EventListener.BaseDataDelegate handler)
        {
            return handler == null ? null : new SelectionRecordHandler(new SelectionRelay(handler).Raise);
        }
    }
}
