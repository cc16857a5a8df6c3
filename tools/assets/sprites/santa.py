"""Santa, modelled once as rounded parts in his own 3-D frame and turned to each stance.

Local frame: lx to his left, lz forward, h up from the ground, in sprite pixels. A stance turns him
by `facing` degrees about the vertical axis (0 = towards the viewer, 90 = facing screen left) and
projects orthographically from a little above, so parts nearer the viewer sit lower on screen and are
painted later. Every stance and kick pose comes from the same parts, so size, colours and feet match.
"""
import math

from common import (BLACK, BLACK_SHADE, DARK_RED, GOLD, GOLD_SHADE, INK, RED, SKIN, SKIN_SHADE, SNOW,
                    SNOW_SHADOW, WOOD, WOOD_LIGHT, KEY, Blob, circle, ellipse, flattenKeyed, polygon,
                    renderSvg, svgDocument)

SIZE = 80
FEET_ROW = 76          # lowest row of the boots in every picture
TILT = 0.35            # how much depth shows as height: the camera looks down a little
CENTRE_X = 40.0
THIGH, SHIN = 5.8, 6.4  # a bent leg's two halves

CHEEK = "#ec8f8f"
# Coat outline from the hem up to the collar: (height, radius); a round belly over a flared hem.
COAT = [(12.0, 14.6), (16.0, 15.4), (22.0, 15.8), (28.0, 15.0), (33.0, 12.8), (37.0, 9.6), (39.5, 6.5)]
NOSE = "#e9877a"
NOSE_SHADE = "#c8605a"


class Pose:
    def __init__(self, facing, leftSwing=0.0, rightSwing=0.0, leftSpread=0.0, rightSpread=0.0,
                 leftArm=0.0, rightArm=0.0, leftKnee=0.0, rightKnee=0.0, leftArmLift=0.0,
                 rightArmLift=0.0, lean=0.0, rise=0):
        self.facing = facing
        # Whole pixels the figure is off the ground: a kick jumps to meet the gift at head height.
        self.rise = rise
        # Leg swing forward (degrees) and outward spread per leg; arm swing forward per arm.
        self.swing = {1: leftSwing, -1: rightSwing}
        self.spread = {1: leftSpread, -1: rightSpread}
        self.arm = {1: leftArm, -1: rightArm}
        # Knee bend folds the shin back from the thigh; arm lift raises an arm out sideways.
        self.knee = {1: leftKnee, -1: rightKnee}
        self.armLift = {1: leftArmLift, -1: rightArmLift}
        # Screen tilt (degrees, clockwise) of everything above the hips, about the hips.
        self.lean = lean


class Projector:
    def __init__(self, facing, groundY):
        self.cos = math.cos(math.radians(facing))
        self.sin = math.sin(math.radians(facing))
        self.groundY = groundY

    def world(self, lx, lz):
        return lx * self.cos - lz * self.sin, lx * self.sin + lz * self.cos

    def point(self, lx, lz, h):
        """Screen x, screen y and depth (bigger = nearer the viewer)."""
        x, z = self.world(lx, lz)
        return CENTRE_X + x, self.groundY - h + z * TILT, z

    def ellipsoid(self, a, b, c):
        """Projected half-width and half-height of an upright ellipsoid (a across, b deep, c tall)."""
        rx = math.hypot(a * self.cos, b * self.sin)
        deep = math.hypot(a * self.sin, b * self.cos)
        return rx, math.hypot(c, deep * TILT)


def capsule(p, q, r1, r2=None):
    """Round-ended limb between two projected points; the two radii may differ."""
    r2 = r1 if r2 is None else r2
    (x1, y1), (x2, y2) = p, q
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    shapes = [circle(x1, y1, r1), circle(x2, y2, r2)]
    if length > 1e-6:
        nx, ny = -dy / length, dx / length
        shapes.append(polygon([(x1 + nx * r1, y1 + ny * r1), (x2 + nx * r2, y2 + ny * r2),
                               (x2 - nx * r2, y2 - ny * r2), (x1 - nx * r1, y1 - ny * r1)]))
    return shapes


class Santa:
    def __init__(self, pose, groundY=FEET_ROW):
        self.pose = pose
        self.p = Projector(pose.facing, groundY)
        self.blobs = []

    def add(self, depth, shapes, fill, shade, **kw):
        self.blobs.append(Blob(depth, shapes, fill, shade, **kw))

    def body(self, lx, lz, h, a, b, c, fill, shade, bias=0.0, **kw):
        x, y, z = self.p.point(lx, lz, h)
        rx, ry = self.p.ellipsoid(a, b, c)
        self.add(z + bias, [ellipse(x, y, rx, ry)], fill, shade, **kw)

    def ring(self, lx, lz, h, radius, thickness, fill, shade, bias=0.0, depthRatio=0.85, sag=0.0):
        """The near half of a fur band round a body part, seen from slightly above; the body hides
        the rest. `sag` bends the band's upper edge down a little so it reads as a soft roll."""
        x, y, z = self.p.point(lx, lz, h)
        rx, ry = self.p.ellipsoid(radius, radius * depthRatio, 0)
        ox, oy = rx + thickness * 0.6, ry + thickness
        ix, iy = rx - thickness * 0.2, max(ry - thickness + sag, 0.3)
        top = y - thickness * 0.5
        path = (f'<path d="M{x - ox:.2f},{top:.2f} '
                f'A{ox:.2f},{oy:.2f} 0 0 0 {x + ox:.2f},{top:.2f} '
                f'L{x + ix:.2f},{top - 0.01:.2f} '
                f'A{ix:.2f},{iy:.2f} 0 0 1 {x - ix:.2f},{top - 0.01:.2f} Z"/>')
        self.add(z + bias, [path], fill, shade, shadeShift=1.0)

    def decal(self, lx, lz, h, bias, svgFor, minFacing=0.15):
        """A mark on a surface whose outward direction is (lx, lz): shown only while it faces us."""
        length = math.hypot(lx, lz) or 1.0
        _, nz = self.p.world(lx / length, lz / length)
        if nz < minFacing:
            return
        x, y, z = self.p.point(lx, lz, h)
        self.blobs.append(RawPart(z + bias, svgFor(x, y, nz)))

    # --- the parts -----------------------------------------------------------------------------
    def legs(self):
        for side in (1, -1):
            swing = self.pose.swing[side]
            spread = math.radians(self.pose.spread[side])
            hip = (5.0 * side, 0.04 * swing, 13.0)
            length = 9.8 + 0.085 * max(swing, 0)
            bend = self.pose.knee[side]
            if bend:
                # A bent leg: thigh along the swing, shin folded back by the bend. Both are drawn a
                # little long, as foreshortening would otherwise hide the fold under the coat.
                knee = offset(hip, legDirection(swing, spread, side), THIGH)
                shinSwing = swing - bend
                shinDir = legDirection(shinSwing, spread * 0.5, side)
                ankle = offset(knee, shinDir, SHIN)
            else:
                knee = None
                shinSwing = swing
                shinDir = legDirection(swing, spread, side)
                ankle = offset(hip, shinDir, length)
            # Foot points along the leg's forward normal: flat on the ground when standing.
            r = math.radians(shinSwing)
            toeDir = (0.0, math.cos(r), math.sin(r))
            toe = offset(ankle, toeDir, 4.2)
            heel = offset(ankle, toeDir, -0.6)
            hx, hy, hz = self.p.point(*hip)
            ax, ay, az = self.p.point(*ankle)
            if knee is None:
                self.add((hz + az) / 2 - 0.5, capsule((hx, hy), (ax, ay), 3.9, 3.5), RED, DARK_RED)
            else:
                kx, ky, kz = self.p.point(*knee)
                self.add((hz + kz) / 2 - 0.5, capsule((hx, hy), (kx, ky), 3.9, 3.7), RED, DARK_RED)
                self.add((kz + az) / 2 - 0.4, capsule((kx, ky), (ax, ay), 3.7, 3.5), RED, DARK_RED)
            tx, ty, tz = self.p.point(*toe)
            ex, ey, ez = self.p.point(*heel)
            # Boot: a shaft round the ankle and a rounded foot.
            shaftTop = offset(ankle, shinDir, -3.5)
            sx, sy, sz = self.p.point(*shaftTop)
            shapes = capsule((sx, sy), (ax, ay + 0.3), 3.7) + capsule((ex, ey), (tx, ty), 3.3, 3.0)
            bootDepth = max(az, tz) + 0.2
            self.add(bootDepth, shapes, BLACK, BLACK_SHADE, shadeShift=1.2)
            # White fur top of the boot; behind the boot when a lifted sole faces us.
            facing = self.sole(ankle, heel, toe, shinDir, bootDepth)
            furDepth = bootDepth - 0.1 if facing > 0.45 else max(az, tz) + 0.3
            self.add(furDepth, [ellipse(sx, sy, 4.2, 1.9)], SNOW, SNOW_SHADOW, shadeShift=0.8)

    def sole(self, ankle, heel, toe, down, depth):
        """The boot's sole, drawn only when a lifted foot turns it towards the camera; returns how
        squarely it faces the camera."""
        _, nz = self.p.world(down[0], down[1])
        facing = nz + TILT * down[2]
        if facing < 0.1:
            return facing
        ends = [self.p.point(*offset(q, down, 2.4)) for q in (heel, toe)]
        (ex, ey, _), (tx, ty, _) = ends
        self.add(depth + 0.05, capsule((ex, ey), (tx, ty), 2.3, 2.1), WOOD_LIGHT, WOOD, shadeShift=0.8,
                 inkWidth=0.9)
        # A darker heel at the sole's back end.
        hx, hy, _ = self.p.point(*offset(offset(heel, down, 2.6), toeUnit(heel, toe), 0.9))
        self.add(depth + 0.06, [circle(hx, hy, 1.6)], WOOD, None, inkWidth=0.8)
        return facing

    def lathe(self, profile, depthRatio, fill, shade, bias=0.0):
        """A round body of revolution given by (height, radius) pairs, as one painted union."""
        shapes = []
        z0 = None
        for i in range(len(profile) - 1):
            (h1, r1), (h2, r2) = profile[i], profile[i + 1]
            for k in range(4):
                t = k / 4
                h, r = h1 + (h2 - h1) * t, r1 + (r2 - r1) * t
                x, y, z = self.p.point(0, 0, h)
                rx, ry = self.p.ellipsoid(r, r * depthRatio, 0)
                shapes.append(ellipse(x, y, rx, max(ry, 0.4)))
                z0 = z
        h, r = profile[-1]
        x, y, z = self.p.point(0, 0, h)
        rx, ry = self.p.ellipsoid(r, r * depthRatio, 0)
        shapes.append(ellipse(x, y, rx, max(ry, 0.4)))
        self.add(z0 + bias, shapes, fill, shade, shadeShift=2.2)

    def coat(self):
        self.lathe(COAT, 0.85, RED, DARK_RED)
        self.ring(0, 0, COAT[0][0] + 0.6, COAT[0][1] - 0.4, 2.0, SNOW, SNOW_SHADOW, bias=0.5)
        # Belt with its buckle on the belly.
        self.ring(0, 0, 21.0, 15.4, 1.5, BLACK, BLACK_SHADE, bias=0.6)

        def buckle(x, y, nz):
            w = 4.6 * nz + 1.2
            return (f'<rect x="{x - w / 2:.2f}" y="{y - 2.3:.2f}" width="{w:.2f}" height="4.6" '
                    f'fill="{GOLD}" stroke="{INK}" stroke-width="0.9" rx="0.6"/>'
                    f'<rect x="{x - w / 4:.2f}" y="{y - 0.9:.2f}" width="{w / 2:.2f}" height="1.8" '
                    f'fill="{BLACK}"/>')
        self.decal(0, 15.2, 21.5, 0.8, buckle, minFacing=0.3)

        def placket(x, y, nz):
            w = 3.2 * nz + 0.4
            return (f'<rect x="{x - w / 2:.2f}" y="{y - 6:.2f}" width="{w:.2f}" height="9.5" '
                    f'fill="{SNOW}" stroke="{INK}" stroke-width="0.8"/>')
        self.decal(0, 14.0, 29.5, 0.7, placket, minFacing=0.35)
        # Fur collar round the neck.
        self.body(0, 0, 37.3, 8.5, 7.5, 3.2, SNOW, SNOW_SHADOW, bias=0.2, shadeShift=1.0)

    def arms(self):
        for side in (1, -1):
            swing = math.radians(self.pose.arm[side])
            shoulder = (12.6 * side, 0.0, 32.5)
            length = 11.0
            lift = math.radians(self.pose.armLift[side])
            wrist = (shoulder[0] + 4.6 * side + math.sin(lift) * length * side,
                     shoulder[1] + math.sin(swing) * length + 1.0,
                     shoulder[2] - math.cos(swing) * math.cos(lift) * length)
            hand = (wrist[0] + 0.4 * side, wrist[1] + math.sin(swing) * 2.6,
                    wrist[2] - math.cos(swing) * 2.6)
            sx, sy, sz = self.p.point(*shoulder)
            wx, wy, wz = self.p.point(*wrist)
            # Arms hang just behind the belly's rim, so from the front only their outer side shows.
            depth = max(sz, wz) - 1.5
            self.add(depth, capsule((sx, sy), (wx, wy), 4.3, 3.8), RED, DARK_RED, shadeShift=1.5)
            mx, my, mz = self.p.point(*hand)
            self.add(depth + 0.1, [circle(mx, my, 3.3)], BLACK, BLACK_SHADE, shadeShift=1.0)
            ux, uy = self.p.ellipsoid(4.0, 4.0, 1.5)
            self.add(depth + 0.2, [ellipse(wx, wy, ux, uy)], SNOW, SNOW_SHADOW, shadeShift=0.8)

    def sack(self):
        # Brown sack square on his back, its neck behind his head: where it shows says which way
        # he faces, the same way in every stance and its mirror.
        self.body(0.0, -12.0, 33, 10, 7, 10.5, WOOD_LIGHT, WOOD, bias=-0.5)
        nx, ny, nz = self.p.point(0.0, -8.0, 43.0)
        self.add(nz - 0.6, [circle(nx, ny, 3.0)], WOOD_LIGHT, WOOD, shadeShift=0.8)

    def head(self):
        self.body(0, -0.6, 46, 9.6, 9.2, 9.2, SNOW, SNOW_SHADOW, bias=0.1)          # white hair
        self.body(0, 3.2, 46.2, 7.6, 6.2, 7.2, SKIN, SKIN_SHADE, bias=0.15, shadeShift=1.4)
        for side in (1, -1):
            def eye(x, y, nz):
                w = 1.0 + 0.3 * nz
                return (f'<rect x="{round(x - w / 2):.0f}" y="{round(y - 1.5):.0f}" width="1" height="2" '
                        f'fill="{INK}" shape-rendering="crispEdges"/>')
            ang = math.radians(32)
            self.decal(side * 7.4 * math.sin(ang), 3.2 + 6.0 * math.cos(ang), 47.2, 0.5, eye, minFacing=0.05)

            def cheek(x, y, nz):
                return f'<ellipse cx="{x:.2f}" cy="{y:.2f}" rx="{1.3 * nz + 0.4:.2f}" ry="1.0" fill="{CHEEK}"/>'
            ang = math.radians(48)
            self.decal(side * 7.6 * math.sin(ang), 3.2 + 6.1 * math.cos(ang), 44.6, 0.4, cheek, minFacing=0.2)
        def hair(x, y, nz):
            # A few locks so the back of the head is not a blank white block.
            w = 5.5 * nz
            return "".join(f'<path d="M{x + dx * w:.2f},{y - 3:.2f} q{0.8 * nz:.2f},2.5 0,5" fill="none" '
                           f'stroke="{SNOW_SHADOW}" stroke-width="1"/>' for dx in (-0.8, 0, 0.8))
        self.decal(0, -9.6, 45.0, 0.3, hair, minFacing=0.3)
        # Beard: a broad upper mass and a rounded point, hanging in front of the chest.
        self.body(0, 6.3, 40.0, 8.6, 4.8, 6.0, SNOW, SNOW_SHADOW, bias=0.3, shadeShift=1.4)
        self.body(0, 7.2, 35.0, 5.6, 3.8, 4.6, SNOW, SNOW_SHADOW, bias=0.35, shadeShift=1.2)
        # Moustache and nose.
        for side in (1, -1):
            self.body(side * 2.6, 8.6, 42.4, 3.2, 2.0, 1.7, SNOW, SNOW_SHADOW, bias=0.5, shadeShift=0.7)
        self.body(0, 9.3, 44.4, 1.9, 1.9, 1.8, NOSE, NOSE_SHADE, bias=0.7, shadeShift=0.7)

    def cap(self):
        # Centre line of the floppy cap, from the fur brim to the bobble, with its radius.
        # The tip flops straight back, so the bobble always hangs on the side he turns away from.
        spine = [(0.0, -0.6, 54.8, 9.3), (0.0, -2.2, 59.2, 7.6), (0.0, -5.4, 62.8, 5.0),
                 (0.0, -9.2, 63.4, 3.0), (0.0, -12.2, 60.6, 1.8), (0.0, -13.2, 58.0, 1.3)]
        samples = []
        for i in range(len(spine) - 1):
            a, b = spine[i], spine[i + 1]
            before = spine[max(i - 1, 0)]
            after = spine[min(i + 2, len(spine) - 1)]
            for k in range(6):
                t = k / 6
                samples.append(tuple(catmull(before[j], a[j], b[j], after[j], t) for j in range(4)))
        samples.append(spine[-1])
        pts = [self.p.point(lx, lz, h) + (r,) for lx, lz, h, r in samples]
        left, right = [], []
        for i, (x, y, z, r) in enumerate(pts):
            px, py = pts[max(i - 1, 0)][:2]
            qx, qy = pts[min(i + 1, len(pts) - 1)][:2]
            tx, ty = qx - px, qy - py
            length = math.hypot(tx, ty) or 1.0
            nx, ny = -ty / length, tx / length
            left.append((x + nx * r, y + ny * r))
            right.append((x - nx * r, y - ny * r))
        bx, by, bz, br = pts[0]
        rx, _ = self.p.ellipsoid(9.3, 9.3, 0)
        outline = [(bx - rx, by)] + left[1:] + list(reversed(right[1:])) + [(bx + rx, by)]
        cap = polygon(outline)
        brimRy = rx * TILT
        front = f'<ellipse cx="{bx:.2f}" cy="{by:.2f}" rx="{rx:.2f}" ry="{brimRy:.2f}"/>'
        self.add(bz + 12, [cap, front], RED, DARK_RED, shadeShift=1.8)
        self.ring(0, -0.6, 55.0, 9.4, 2.4, SNOW, SNOW_SHADOW, bias=12.1, depthRatio=1.0, sag=0.6)
        ox, oy, oz = self.p.point(0.0, -13.6, 56.8)
        headZ = self.p.point(0, -0.6, 46)[2]
        self.add(oz + 0.5 if oz < headZ else oz + 12.2, [circle(ox, oy, 3.3)], GOLD, GOLD_SHADE,
                 shadeShift=1.0)

    def svg(self):
        self.legs()
        legCount = len(self.blobs)
        self.coat()
        self.arms()
        self.sack()
        self.head()
        self.cap()
        order = sorted(range(len(self.blobs)), key=lambda i: (self.blobs[i].depth, i))
        if not self.pose.lean:
            return "".join(self.blobs[i].svg() for i in order)
        # Tilting about the hips keeps the hem on the legs while the shoulders move over.
        px, py, _ = self.p.point(0, 0, 12.0)
        tilt = f'<g transform="rotate({self.pose.lean:.2f} {px:.2f} {py:.2f})">'
        return "".join(self.blobs[i].svg() if i < legCount else tilt + self.blobs[i].svg() + "</g>"
                       for i in order)


class RawPart:
    def __init__(self, depth, text):
        self.depth = depth
        self.text = text

    def svg(self):
        return self.text


def legDirection(swing, spread, side):
    """Unit vector from hip to foot for a leg swung forward (degrees) and spread out (radians)."""
    s = math.radians(swing)
    return (math.sin(spread) * side, math.sin(s) * math.cos(spread), -math.cos(s) * math.cos(spread))


def offset(point, direction, distance):
    return tuple(p + d * distance for p, d in zip(point, direction))


def toeUnit(heel, toe):
    d = [t - h for h, t in zip(heel, toe)]
    length = math.sqrt(sum(c * c for c in d)) or 1.0
    return tuple(c / length for c in d)


def catmull(p0, p1, p2, p3, t):
    return 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                  + (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t)


STANCES = {
    "santa01": Pose(0),
    # True eighths: the sack and the bobble, always on the side he turns away from, tell each half
    # turn from the front, the back and its own mirror at actual size.
    "santa02": Pose(45),
    # The three kicking stances face their house squarely with the near leg drawn back, its sole
    # showing, ready to kick: a stride no other stance has.
    "santa03": Pose(90, leftSwing=-45, leftKnee=70, rightSwing=10, rightKnee=20, leftArm=50, rightArm=-50,
                    lean=-6),
    "santa04": Pose(135),
    # From behind the stride hides under the sack, so arms flung wide make the up-kick's silhouette.
    "santa05": Pose(180, leftSwing=-40, leftSpread=30, leftKnee=80, leftArmLift=55, rightArmLift=55),
    "santa06": Pose(225),
    "santa07": Pose(270, rightSwing=-45, rightKnee=70, leftSwing=10, leftKnee=20, rightArm=50, leftArm=-50,
                    lean=6),
    "santa08": Pose(315),
}
KICKS = {
    # The rules catch the gift at Santa's head height (its box reaches 47 px down the picture), so
    # every kick jumps: the boot meets the gift's lower edge where it is caught.
    # Profile kicks: the near leg swung up high in front, the other tucked, arms flung back, body
    # leaning back.
    "santakopl01": Pose(90, leftSwing=132, rightSwing=-20, rightKnee=60, leftArm=-60, rightArm=55, lean=12,
                        rise=10),
    "santakopr01": Pose(270, rightSwing=132, leftSwing=-20, leftKnee=60, rightArm=-60, leftArm=55, lean=-12,
                        rise=10),
    # Seen from behind: the left leg swung up and out past the sack, its boot beside his cap where
    # the gift is, arms flung wide.
    "santakopup01": Pose(180, leftSwing=135, leftSpread=46, rightKnee=50, leftArmLift=20, rightArmLift=80,
                         lean=10, rise=8),
}


def santaSvg(pose, groundY=FEET_ROW):
    return svgDocument(SIZE, SIZE, Santa(pose, groundY).svg())


def renderSanta(pose):
    """Keyed 80x80 picture whose lowest boot row is FEET_ROW (less the pose's rise), whatever the stance.

    Boots nearer the camera project lower, so the ground line is found by rendering once and
    shifting the figure by whole pixels until its lowest opaque row lands where it should.
    """
    lowestRow = FEET_ROW - pose.rise
    groundY = float(lowestRow)
    for _ in range(4):
        picture = flattenKeyed(renderSvg(santaSvg(pose, groundY), SIZE, SIZE))
        lowest = lowestOpaqueRow(picture)
        if lowest == lowestRow:
            return picture
        groundY += lowestRow - lowest
    raise RuntimeError("feet row did not settle")


def lowestOpaqueRow(picture):
    px = picture.load()
    for y in range(picture.height - 1, -1, -1):
        if any(px[x, y] != KEY for x in range(picture.width)):
            return y
    return -1
