// What the engine's UI events tell their handlers (EventListener, DragEventListener). An event's
// data is made for each event from the engine's own record of it and keeps the values of that
// moment; the objects it names are looked up when read, so one destroyed since reads as null.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using Engine.Internal;

namespace Engine.Internal
{
    // The engine's record of a pointer event, as the shell hands it over (the C++ layout of
    // scriptapi/src/ui_calls.cpp).
    [StructLayout(LayoutKind.Sequential)]
    internal struct PointerEventRecord
    {
        public Vector2 position;
        public Vector2 delta;
        public Vector2 pressPosition;
        public int pointerId;
        public int clickCount;
        public ulong pressed;
        public ulong under;
        public ulong dragged;
        public ulong selected;
        public double time;
        public int dragging;
    }

    // The engine's record of a selection event.
    [StructLayout(LayoutKind.Sequential)]
    internal struct SelectionEventRecord
    {
        public ulong selected;
        public double time;
    }
}

namespace Engine
{
    // What every UI event carries.
    public class BaseEventData
    {
        readonly ulong selected;
        readonly double time;

        internal BaseEventData(ulong selected, double time)
        {
            this.selected = selected;
            this.time = time;
        }

        // The object selected when the event happened (the selection event's own object); null
        // when nothing was.
        public SceneObject SelectedObject
        {
            get { return SceneObjectOf(selected); }
        }

        // Real time since start-up, in seconds, when the event happened.
        public double Time
        {
            get { return time; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern SceneObject SceneObjectOf(ulong id);
    }

    // A pointer event: a press, release, click, enter, exit or drag of the mouse or a finger.
    // Positions are screen pixels with the origin at the bottom left.
    public class PointerEventData : BaseEventData
    {
        public enum InputButton
        {
            Left = 0,
            Right = 1,
            Middle = 2
        }

        PointerEventRecord record;

        internal PointerEventData(ref PointerEventRecord record) : base(record.selected, record.time)
        {
            this.record = record;
        }

        // The mouse is -1; a finger has its touch id, 0 and up.
        public int PointerId
        {
            get { return record.pointerId; }
        }

        public Vector2 Position
        {
            get { return record.position; }
        }

        // The pointer's movement since the previous frame.
        public Vector2 Delta
        {
            get { return record.delta; }
        }

        // Where the current press began.
        public Vector2 PressPosition
        {
            get { return record.pressPosition; }
        }

        // The engine routes the left mouse button and touches, and a touch counts as the left
        // button, so every routed event is a left-button one.
        public InputButton Button
        {
            get { return InputButton.Left; }
        }

        // Presses in a row on the same object, each soon after the one before.
        public int ClickCount
        {
            get { return record.clickCount; }
        }

        // The object that took the press.
        public SceneObject PointerPress
        {
            get { return SceneObjectOf(record.pressed); }
        }

        // The topmost object under the pointer.
        public SceneObject PointerEnter
        {
            get { return SceneObjectOf(record.under); }
        }

        // The object being dragged, once a drag has begun.
        public SceneObject PointerDrag
        {
            get { return SceneObjectOf(record.dragged); }
        }

        public bool Dragging
        {
            get { return record.dragging != 0; }
        }

        public bool IsPointerMoving()
        {
            return record.delta.x != 0 || record.delta.y != 0;
        }
    }

    public enum MoveDirection
    {
        Left = 0,
        Up = 1,
        Right = 2,
        Down = 3,
        None = 4
    }

    // A move over the object: the pointer's movement since the previous frame as the axis.
    public class AxisEventData : BaseEventData
    {
        readonly Vector2 moveVector;

        internal AxisEventData(ref PointerEventRecord record) : base(record.selected, record.time)
        {
            moveVector = record.delta;
        }

        public Vector2 MoveVector
        {
            get { return moveVector; }
        }

        // The axis the movement is mostly along; None for no movement.
        public MoveDirection MoveDir
        {
            get
            {
                float x = moveVector.x, y = moveVector.y;
                if (x == 0 && y == 0) return MoveDirection.None;
                if (System.Math.Abs(x) > System.Math.Abs(y)) return x > 0 ? MoveDirection.Right : MoveDirection.Left;
                return y > 0 ? MoveDirection.Up : MoveDirection.Down;
            }
        }
    }
}
