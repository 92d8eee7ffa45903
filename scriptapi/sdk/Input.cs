// Pointer input as the game sees it in one frame: the same answers for every reader in a frame.
// Positions are screen pixels from the bottom-left corner.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace Engine
{
    public enum TouchPhase { Began, Moved, Stationary, Ended, Cancelled }

    // One finger on the screen in this frame. A touch is in phase Began for one frame, then Moved
    // or Stationary, then Ended or Cancelled for one frame, after which it is gone.
    [StructLayout(LayoutKind.Sequential)]
    public struct Touch
    {
        // The fields in the engine's order: the shell writes them in place.
        int fingerId;
        TouchPhase phase;
        Vector2 position;
        Vector2 deltaPosition;

        public int FingerId { get { return fingerId; } }
        public TouchPhase Phase { get { return phase; } }
        public Vector2 Position { get { return position; } }
        // The movement since the previous frame; zero in the frame the touch began.
        public Vector2 DeltaPosition { get { return deltaPosition; } }
    }

    public static class Input
    {
        // The engine's pointer id of the mouse; touches use their finger ids (0 and up).
        const int MousePointerId = -1;

        // The last pointer position the device reported.
        public static Vector2 MousePosition
        {
            get { Vector2 value; GetMousePosition(out value); return value; }
        }

        // Whether a mouse has been seen in this run.
        public static bool MousePresent
        {
            get { return GetMousePresent(); }
        }

        // Buttons by number: 0 left, 1 right, 2 middle; another number raises.
        // Held during this frame.
        public static bool GetMouseButton(int button) { return GetMouseButtonHeld(button); }

        // Pressed since the previous frame.
        public static bool GetMouseButtonDown(int button) { return GetMouseButtonPressed(button); }

        // Released since the previous frame.
        public static bool GetMouseButtonUp(int button) { return GetMouseButtonReleased(button); }

        public static int TouchCount
        {
            get { return GetTouchCount(); }
        }

        // The frame's touches in the order they began; ArgumentOutOfRangeException for a bad index.
        public static Touch GetTouch(int index)
        {
            Touch touch; GetTouchAt(index, out touch); return touch;
        }

        // A new array of the frame's touches.
        public static Touch[] Touches
        {
            get
            {
                var touches = new Touch[GetTouchCount()];
                for (int i = 0; i < touches.Length; i++) GetTouchAt(i, out touches[i]);
                return touches;
            }
        }

        // Whether the mouse is over a UI element that pointer events can hit.
        public static bool IsPointerOverUI()
        {
            return IsPointerOverUIOf(MousePointerId);
        }

        // Whether the touch `fingerId` is over a UI element that pointer events can hit.
        public static bool IsPointerOverUI(int fingerId)
        {
            return IsPointerOverUIOf(fingerId);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetMousePosition(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetMousePresent();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetMouseButtonHeld(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetMouseButtonPressed(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetMouseButtonReleased(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetTouchCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetTouchAt(int index, out Touch touch);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsPointerOverUIOf(int pointerId);
    }
}
